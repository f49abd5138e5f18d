Form
"Loudspeaker"
1
return
"Loudspeaker"
8 4
"After a call the loudspeaker opens" 3 3
"for the time set here." 4 3
"The key settings need a function key" 9 3
"set to Loudspeaker (User functions)." 10 3
"Left/Right: choose a value" 18 3
"F10: keep the settings" 19 3
"F8: throw the changes away" 20 3
"Esc: go back when nothing is changed" 21 3
"Open for           :" 6 5 OVG 64
  "No time limit" "4 s" "8 s" "12 s" "16 s" "20 s" "24 s" "28 s"
  "32 s" "36 s" "40 s" "44 s" "48 s" "52 s" "56 s" "60 s"
  "64 s" "68 s" "72 s" "76 s" "80 s" "84 s" "88 s" "92 s"
  "96 s" "100 s" "104 s" "108 s" "112 s" "116 s" "120 s" "124 s"
  "128 s" I "132 s" I "136 s" I "140 s" I "144 s" I "148 s" I "152 s" I "156 s" I
  "160 s" I "164 s" I "168 s" I "172 s" I "176 s" I "180 s" I "184 s" I "188 s" I
  "192 s" I "196 s" I "200 s" I "204 s" I "208 s" I "212 s" I "216 s" I "220 s" I
  "224 s" I "228 s" I "232 s" I "236 s" I "240 s" I "244 s" I "248 s" I "252 s" I
"Key holds it open  :" 12 5 OVG 2 "No" "Yes"
"Key switches it    :" 13 5 OVG 2 "No" "Yes"
"Volume             :" 15 5 OVG 3 "Low" "Normal" "High"
