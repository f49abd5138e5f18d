Form
"Data files"
1
return
"Change the data directory"
6 1
"Data files are read and written in" 8 3
"this directory until the program" 9 3
"ends. Type the whole path." 10 3
"Enter or F10: change the directory" 12 3
"F8: throw the changes away" 13 3
"Esc: go back when nothing is changed" 14 3
"Directory:" 5 3 SM 59
