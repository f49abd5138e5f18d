Form
"Radio link"
1
return
"Read the radio"
7 1
"Connect the cable to the radio" 5 C
"and switch the radio on." 6 C
"Reading replaces the data set" 8 C
"now held by the programmer." 9 C
"Enter or F10: read the radio" 11 C
"Esc: go back without reading" 12 C
"Port:" 17 C
"Action:" 15 29 OVG 1
"Read the radio"
