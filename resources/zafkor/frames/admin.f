Form
"Administration"
1
return
"Administration texts"
5 21
"The radio and its owner" 2 3
"The texts stay with the data set and" 20 3
"its report, never in the radio." 21 3
"F10: keep the texts   Esc: go back" 22 3
"What you type first replaces the value" 23 3
"Customer      :" 4 3 SVG 17
"Fleet         :" 5 3 SVG 17
"Vehicle       :" 6 3 SVG 17
"Unit          :" 7 3 SVG 17
"Date          :" 8 3 SVG 17
"Programmed by :" 9 3 SVG 17
"Order number  :" 10 3 SVG 17
"Call sign     :" 11 3 SVG 17
"Contact       :" 4 42 SVG 17
"Telephone     :" 5 42 SVG 17
"Address       :" 6 42 SVG 17
"Town          :" 7 42 SVG 17
"Radio type    :" 8 42 SVG 17
"Serial number :" 9 42 SVG 17
"Licence       :" 10 42 SVG 17
"Radio site    :" 11 42 SVG 17
"Notes         :" 14 3 SVG 57
"               " 15 3 SVG 57
"               " 16 3 SVG 57
"               " 17 3 SVG 57
"               " 18 3 SVG 57
