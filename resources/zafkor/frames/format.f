Form
"Format a diskette"
1
return
"Format a diskette"
5 1
"Put a diskette into the drive" 5 C
"of the data directory." 6 C
"Everything on the diskette" 8 C
"will be lost." 9 C
"Enter or F10: format   Esc: go back" 11 C
"Action:" 14 28 OVG 1
"Format the diskette"
