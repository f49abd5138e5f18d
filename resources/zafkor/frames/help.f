Menu
"Help menu"
"Help system"
4
"Using the help system" none
"The keys" none
"Menus" none
"Forms" none
