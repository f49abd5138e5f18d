Menu
"Main menu"
"Radio programmer"
4
"Programme a radio"      zafkor\qwkor
"Screen colours"         zafkor\colour
"Help"                   zafkor\help
"Leave the program"      exit
