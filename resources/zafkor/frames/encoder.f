Form
"Encoder"
1
return
"Encoder and own fixed call"
6 6
"Own fixed call: the call this radio" 13 3
"sends as its own, shown when in use." 14 3
"F10: keep the settings" 17 3
"F8: throw the changes away" 18 3
"Esc: go back when nothing is changed" 19 3
"What you type first replaces the value" 20 3
"Encoder option 1: " 4 3 OVG 2 "Off" "On"
"Encoder option 2: " 5 3 OVG 2 "Off" "On"
"Encoder option 3: " 6 3 OVG 4 "0" "1" "2" "3"
"Encoder option 4: " 7 3 OVG 4 "0" "1" "2" "3"
"Code C:           " 9 3 SIB 5
"Own fixed call:   " 10 3 SVG 30
