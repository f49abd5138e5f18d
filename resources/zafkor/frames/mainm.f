Menu
"Disk menu"
"Data files on disk"
9
"Read a data file"                          zafkor\rdisk
"Save the data set in a data file"          zafkor\wdisk
"List the data directory"                   zafkor\dir
"Back to the programmer menu"               zafkor\qwkor
"Delete a data file"                        zafkor\ddisk
"Copy a data file to another directory"     zafkor\fdisk
"Copy a data file from another directory"   zafkor\tdisk
"Change the data directory"                 zafkor\chdir
"Format a diskette"                         zafkor\format
