Form
"Encoder"
1
return
"Encoder and own fixed call"
4 6
"Own fixed call: up to 30 digits," 13 3
"the call this radio sends as its own." 14 3
"F10: keep the settings" 17 3
"Esc: go back without changes" 18 3
"Encoder option 1: " 4 3 OVG 2 "Off" "On"
"Encoder option 2: " 5 3 OVG 2 "Off" "On"
"Encoder option 3: " 6 3 OVG 4 "0" "1" "2" "3"
"Encoder option 4: " 7 3 OVG 4 "0" "1" "2" "3"
"Code C:           " 9 3 SIB 5
"Own fixed call:   " 10 3 SVG 30
