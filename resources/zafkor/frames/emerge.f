Form
"Emergency"
1
return
"Emergency function"
8 4
"A function key set to Emergency sends" 3 3
"the special tone on this channel." 4 3
"The channel must have a Tx frequency." 5 3
"Enter: check the channel" 18 3
"Left/Right: choose a value" 19 3
"F10: keep the settings" 20 3
"F8: throw the changes away" 21 3
"Esc: go back when nothing is changed" 22 3
"Emergency channel    :" 8 5 IVG 2
"Send a selective call:" 10 5 OVG 2 "No" "Yes"
"Repeat the call      :" 11 5 OVG 2 "No" "Yes"
"Special tone         :" 13 5 OVG 2 "885 Hz" "2800 Hz"
