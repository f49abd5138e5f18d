Form
"Decoder"
1
return
"Decoder and own identity"
6 9
"Identity: 5 digits, 0 to 9 or F" 17 3
"Wildcards: X takes any digit there" 18 3
"F10: keep the settings" 20 3
"F8: throw the changes away" 21 3
"Esc: go back when nothing is changed" 22 3
"What you type first replaces the value" 23 3
"Repeat digit:             " 3 3 OVG 2 "0" "A"
"Decoder selection 1:      " 4 3 OVG 4 "Off" "Selection 1" "Selection 2" "Code B" I
"Decoder selection 2:      " 5 3 OVG 4 "Off" "Selection 1" "Selection 2" "Code B" I
"Code B:                   " 6 3 SIB 5
"Own identity:             " 8 3 SVG 5
"Wildcard digits:          " 9 3 OVG 16
  "-----"
  "----X"
  "---X-"
  "--X--"
  "-X---"
  "X----"
  "---XX"
  "--X-X"
  "--XX-"
  "-X--X"
  "-X-X-"
  "-XX--"
  "X---X"
  "X--X-"
  "X-X--"
  "XX---"
"Tone lengths set by hand: " 12 3 OVG 2 "No" "Yes"
"First tone (ms):          " 13 3 IVG 4
"Following tones (ms):     " 14 3 IVG 4
