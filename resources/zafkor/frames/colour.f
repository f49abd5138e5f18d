Form
"Colours"
1
return
"Screen colours"
6 10
"Screen elements" 3 3
"Windows" 10 3
"Left/Right: choose a colour or element" 19 3
"Enter or Down: use the colour at once" 20 3
"F10: save the colour table to disc" 21 3
"Esc: leave (F8 first after a change)" 22 3
"Element           :" 5 5 OVG 20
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
"Foreground        :" 6 5 OVG 9 "Black" "Red" "Green" "Yellow" "Blue" "Magenta" "Cyan" "White" "Normal white"
"Background        :" 7 5 OVG 8 "Black" "Red" "Green" "Yellow" "Blue" "Magenta" "Cyan" "White"
"Window type       :" 12 5 OVG 8
  "Error box"
  "Help box"
  "Message box"
  "Query box"
  "Text window"
  "Menu window"
  "Spare window"
  "Question box"
"Border foreground :" 14 5 OVG 9 "Black" "Red" "Green" "Yellow" "Blue" "Magenta" "Cyan" "White" "Normal white"
"background :" 14 42 OVG 8 "Black" "Red" "Green" "Yellow" "Blue" "Magenta" "Cyan" "White"
"Header foreground :" 15 5 OVG 9 "Black" "Red" "Green" "Yellow" "Blue" "Magenta" "Cyan" "White" "Normal white"
"background :" 15 42 OVG 8 "Black" "Red" "Green" "Yellow" "Blue" "Magenta" "Cyan" "White"
"Lines foreground  :" 16 5 OVG 9 "Black" "Red" "Green" "Yellow" "Blue" "Magenta" "Cyan" "White" "Normal white"
"background :" 16 42 OVG 8 "Black" "Red" "Green" "Yellow" "Blue" "Magenta" "Cyan" "White"
