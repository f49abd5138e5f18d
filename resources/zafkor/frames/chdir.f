Form
"Data directory"
1
return
"Change the data directory"
4 1
"Data files are read and written in" 4 3
"this directory until the program" 5 3
"ends. Type the whole path." 6 3
"Enter or F10: change   Esc: go back" 8 3
"Directory:" 11 3 SM 59
