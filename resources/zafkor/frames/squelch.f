Form
"Radio link"
1
return
"Squelch command"
6 1
"Connect the cable to the radio" 5 C
"and switch the radio on." 6 C
"The squelch command is sent to it." 8 C
"Enter or F10: send the command" 10 C
"Esc: go back without sending" 11 C
"Port:" 16 C
"Action:" 14 26 OVG 1
"Send the squelch command"
