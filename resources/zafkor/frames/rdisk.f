Comb
"Read a data file"
1
return
"Read a data file"
5 1
"The file replaces the data set." 8 3
"Type the name of the file, or move" 10 3
"through the list with PgUp and PgDn" 11 3
"and take a name with F4." 12 3
"Enter or F10: read   Esc: go back" 14 3
"File name:" 5 3 SM 24
"Data files"
4 52
0
