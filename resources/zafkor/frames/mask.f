Form
"Radio link"
1
return
"Radio query"
7 1
"Connect the cable to the radio" 5 C
"and switch the radio on." 6 C
"The radio is asked for its" 8 C
"check digit and its kind." 9 C
"Enter or F10: ask the radio" 11 C
"Esc: go back without asking" 12 C
"Port:" 17 C
"Action:" 15 30 OVG 1
"Query the radio"
