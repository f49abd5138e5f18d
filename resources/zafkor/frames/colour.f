Form
"Colours"
1
return
"Screen colours"
6 10
"Screen elements" 3 3
"Windows" 10 3
"Left/Right: choose a value" 19 3
"Enter or Down: use the colour at once" 20 3
"F10: leave, asking to save the colours" 21 3
"Esc: leave (after a change: F8, Esc)" 22 3
"Element:" 5 15 OVG 20
  "Menu option"
  "Current menu option"
  "Menu option not available"
  "Field prompt"
  "Prompt of a locked field"
  "Current field"
  "Field contents"
  "Contents of a locked field"
  "Current choice field"
  "Current choice, not available"
  "Locked fixed text"
  "Fixed text"
  "Top line prompt"
  "Top line error prompt"
  "Spare colour"
  "Status line error"
  "Title line"
  "Footer line"
  "Footer line, all levels"
  "Blank areas"
"Foreground:" 6 12 OVG 9 "Black" "Red" "Green" "Yellow" "Blue" "Magenta" "Cyan" "White" "Normal white"
"Background:" 7 12 OVG 8 "Black" "Red" "Green" "Yellow" "Blue" "Magenta" "Cyan" "White"
"Window type:" 12 11 OVG 8
  "Error box"
  "Help box"
  "Message box"
  "Query box"
  "Text window"
  "Menu window"
  "Spare window"
  "Question box"
"Border foreground:" 14 5 OVG 9 "Black" "Red" "Green" "Yellow" "Blue" "Magenta" "Cyan" "White" "Normal white"
"background:" 14 43 OVG 8 "Black" "Red" "Green" "Yellow" "Blue" "Magenta" "Cyan" "White"
"Header foreground:" 15 5 OVG 9 "Black" "Red" "Green" "Yellow" "Blue" "Magenta" "Cyan" "White" "Normal white"
"background:" 15 43 OVG 8 "Black" "Red" "Green" "Yellow" "Blue" "Magenta" "Cyan" "White"
"Lines foreground:" 16 6 OVG 9 "Black" "Red" "Green" "Yellow" "Blue" "Magenta" "Cyan" "White" "Normal white"
"background:" 16 43 OVG 8 "Black" "Red" "Green" "Yellow" "Blue" "Magenta" "Cyan" "White"
