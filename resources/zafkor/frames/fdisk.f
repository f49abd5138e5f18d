Comb
"Data files"
1
return
"Copy a data file to another directory"
8 3
"Type the directory to copy to and" 9 3
"press Enter, then type the name of" 10 3
"the file, or take it from the list:" 11 3
"PgUp and PgDn move through the list," 12 3
"F4 takes the name." 13 3
"F10: copy the file" 15 3
"F8: throw the changes away" 16 3
"Esc: go back when nothing is changed" 17 3
"From directory:" 3 3 SVB 59
"To directory:" 5 5 SV 59
"File name:" 7 8 SV 24
"Data files"
9 46
0
