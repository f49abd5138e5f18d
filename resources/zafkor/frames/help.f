Menu
"Help menu"
"Help system"
5
"Using the help system" none
"The keys" none
"Menus" none
"Forms" none
"Getting started" none
