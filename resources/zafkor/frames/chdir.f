Form
"Data files"
1
return
"Change the data directory"
5 1
"Data files are read and written in" 8 3
"this directory until the program" 9 3
"ends. Type the whole path." 10 3
"Enter or F10: change the directory" 12 3
"Esc: go back without changing" 13 3
"Directory:" 5 3 SM 59
