Form
"Print"
1
return
"Print the data set"
8 1
"The whole data set is printed." 4 C
"The report goes to:" 6 C
"-" 7 C
"To print it elsewhere this once, type a" 10 C
"file name or PRN (the print spooler)." 11 C
"Enter or F10: print the report" 15 C
"F8: forget a typed name   Esc: go back" 16 C
"While it prints, Esc stops it." 18 C
"Print to:" 13 16 SVG 40
