Form
"User functions"
1
return
"Function keys and options"
6 9
"Function keys on the front of the radio" 3 3
"Options of the radio" 9 3
"Left/Right: choose a value" 18 3
"F10: keep the settings" 19 3
"F8: throw the changes away" 20 3
"Esc: go back when nothing is changed" 21 3
"Key 1               :" 5 5 OVG 9
  "None" "Fixed call" "Group call" "Loudspeaker" "Scan" "Scan and loudspeaker" "Status call" "Emergency" "Monitor"
"Key 2               :" 6 5 OVG 9
  "None" "Fixed call" "Group call" "Loudspeaker" "Scan" "Scan and loudspeaker" "Status call" "Emergency" "Monitor"
"Key 3               :" 22 5 OIG 9
  "None" "Fixed call" "Group call" "Loudspeaker" "Scan" "Scan and loudspeaker" "Status call" "Emergency" "Monitor"
"Key 4               :" 23 5 OIG 9
  "None" "Fixed call" "Group call" "Loudspeaker" "Scan" "Scan and loudspeaker" "Status call" "Emergency" "Monitor"
"Key beep            :" 11 5 OVG 2 "Off" "On"
"Transmit time limit :" 12 5 OVG 2 "Off" "On"
"Call tone           :" 13 5 OVG 2 "Off" "On"
"Busy channel lockout:" 14 5 OVG 2 "Off" "On"
"Low battery warning :" 15 5 OVG 2 "Off" "On"
