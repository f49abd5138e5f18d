Form
"Tone system"
1
return
"Selective-call tones"
7 36
"Left/Right: choose the tone set" 18 3
"+ or -: tone 1 Hz up or down" 19 3
"F5: insert   F6: delete a tone" 20 3
"F10: use this set   Esc: go back" 21 3
"Standard sets: shown only." 18 41
"User sets: copies you may change." 19 41
"What you type first replaces the value" 22 3
"Tone set:         " 3 3 OVG 6
  "Standard 1 (70 ms)"
  "Standard 2 (70 ms)"
  "Standard 3 (100 ms)"
  "User set 1, from standard 1"
  "User set 2, from standard 2"
  "User set 3, from standard 3"
"Tone length (ms): " 4 3 IVG 3
"0:" 8 3 TV
"1:" 9 3 TV
"2:" 10 3 TV
"3:" 11 3 TV
"4:" 12 3 TV
"5:" 13 3 TV
"6:" 14 3 TV
"7:" 15 3 TV
"8:" 8 19 TV
"9:" 9 19 TV
"A:" 10 19 TV
"B:" 11 19 TV
"C:" 12 19 TV
"D:" 13 19 TV
"E:" 14 19 TV
"F:" 15 19 TV
"G:" 8 41 TV
"H:" 9 41 TV
"J:" 10 41 TV
"K:" 11 41 TV
"L:" 12 41 TV
"M:" 13 41 TV
"N:" 14 41 TV
"O:" 15 41 TV
"P:" 8 57 TV
"Q:" 9 57 TV
"R:" 10 57 TV
"S:" 11 57 TV
"T:" 12 57 TV
"U:" 13 57 TV
"V:" 14 57 TV
"Digit codes 0 to F" 6 3 SVB 0
{} 16 3 SIB 0
"Further digit codes G to V" 6 41 SVB 0
