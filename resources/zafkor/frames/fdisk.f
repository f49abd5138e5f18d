Comb
"Copy out"
1
return
"Copy a data file to another directory"
3 3
"Move through the list with PgUp and" 9 3
"PgDn and take a name with F4." 10 3
"F10: copy   Esc: go back" 11 3
"From directory:" 3 3 SVB 59
"To directory  :" 5 3 SV 59
"File name     :" 7 3 SV 24
"Data files"
12 C
0
