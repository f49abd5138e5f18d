Menu
"Esc: go back"
"Data directory"
0
