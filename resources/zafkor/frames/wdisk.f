Comb
"Data files"
1
return
"Save the data set in a data file"
7 1
"The data set is saved in this file." 8 3
"Type the name of the file, or take" 10 3
"one from the list: PgUp and PgDn" 11 3
"move through it, F4 takes the name." 12 3
"Enter or F10: save the data set" 14 3
"F8: throw the changes away" 15 3
"Esc: go back when nothing is changed" 16 3
"File name:" 5 3 SM 24
"Data files"
4 46
0
