Comb
"Channels"
1
return
"Channel"
4 16
"on a 5 kHz or 6.25 kHz raster" 8 23
"+ -: step  F4: take from the list" 22 3
"F6: delete the channel   F2: help" 23 3
"F10: keep   F8: undo   Esc: back" 24 3
"Channel number:" 3 6 IVG 2
"Kind:" 4 16 OVG 3 "Rx and Tx"
  "Rx only"
  "Scan position"
"Rx frequency:" 6 8 MVG
"Tx frequency:" 7 8 MVG
"Channel option:" 9 6 OVG 2 "Off" "On"
"Channel class:" 10 7 OVG 3 "12.5 kHz spacing" "20 kHz spacing" "25 kHz spacing"
"Sub-audio tone A:" 12 4 HVG
"Sub-audio tone B:" 13 4 HVG
"Call decoder:" 15 8 OVG 2 "Off" "On"
"Acknowledge:" 16 9 OVG 2 "Off" "On"
"Ack. sequence:" 17 7 SVG 30
"Call encoder:" 18 8 OVG 2 "Off" "On"
"Fixed call:" 19 10 OVG 2 "Off" "On"
"Call digits:" 20 9 SVG 30
"Group call:" 21 10 OIG 2 "Off" "On"
"Status call:" 21 9 OIG 2 "Off" "On"
"Side list"
3 54
0
