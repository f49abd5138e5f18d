Form
"Data files"
1
return
"Format a diskette"
6 1
"Put a diskette into the drive" 5 C
"of the data directory." 6 C
"Everything on the diskette" 8 C
"will be lost." 9 C
"Enter or F10: format the diskette" 11 C
"Esc: go back without formatting" 12 C
"Action:" 15 28 OVG 1
"Format the diskette"
