Form
"Primary parameters"
1
return
"Settings of the whole data set"
5 17
"Features: on none, all or some channels" 12 3
"A change that clears data asks first." 13 3
"Left/Right: change   F2: help" 22 3
"F10: keep   F8: undo   Esc: back" 23 3
"What you type first replaces the value" 24 3
"Band:" 3 18 OVG 4 "68 to 88 MHz" "146 to 174 MHz" "400 to 440 MHz" "430 to 470 MHz"
"Radio option 1:" 4 8 OVG 2 "Off" "On"
"Channel class:" 5 9 OVG 4 "12.5 kHz spacing" "20 kHz spacing" "25 kHz spacing" "Mixed spacing"
"Y groups:" 20 3 OIG 2 "Allowed" "Not allowed"
"Radio option 2:" 6 8 OVG 4 "Setting 0" "Setting 1" "Setting 2" "Setting 3"
"Radio option 3:" 7 8 OVG 2 "Off" "On"
"Start channel:" 9 9 OVG 2 "Fixed" "Last used"
"Start channel number:" 10 2 IVG 2
"Selective calling:" 3 43 OVG 2 "Not used" "Used"
"Call decoder:" 4 48 OVG 3 "None" "All channels" "Some channels"
"Acknowledge:" 5 49 OVG 3 "None" "All channels" "Some channels"
"Call encoder:" 6 48 OVG 3 "None" "All channels" "Some channels"
"Fixed call:" 7 50 OVG 3 "None" "All channels" "Some channels"
"Group call:" 20 28 OIG 3 "None" "All channels" "Some channels"
"Status call:" 21 28 OIG 3 "None" "All channels" "Some channels"
"Sub-audio tones:" 9 45 OVG 2 "Not used" "Used"
"Sub-audio option:" 10 44 OVG 2 "Off" "On"
