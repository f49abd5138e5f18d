Form
"Print"
1
return
"Print the data set"
6 1
"The whole data set is printed on" 5 C
"the printer that PRINTER names" 6 C
"(PRN, LPT1 to LPT3: the print spooler)." 7 C
"Enter or F10: print the report" 9 C
"Esc: go back without printing" 10 C
"While it prints, Esc stops it." 12 C
"Action:" 15 27 OVG 1
"Print the report"
