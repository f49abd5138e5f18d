@1
 %0 
%1
@2
 Question 
%0
@3
 Internal error 
The program met an internal error:
%0
Note the text above and report it to your supplier.
@104
 Field empty 
This field must be filled in before the screen is accepted.
@105
 Changes not saved 
This screen has changes that are not saved.
Press F10 to accept them, or F8 (%0) to throw them away.
@106
 Letters only 
Only letters can be typed into this field.
@107
 Letters and digits only 
Only letters and digits can be typed into this field.
@108
 Character not allowed 
Only letters, digits, blanks and / , . : - ' & can be typed here.
@109
 Character not allowed 
This character cannot be typed into this field.
@1010
 Digits only 
Only the digits 0 to 9 can be typed into this field.
@1014
 Number expected 
Only digits and one decimal point can be typed into this field.
Press + or - to step the value.
@1015
 Call digit expected 
Only the digits 0 to 9 and the letters A to H, J to W, Y and Z
can be typed into this field.
@1016
 Key not allowed 
This key cannot be used here.
@1017
 No room 
The text cannot be split here: there is no free line left.
@1018
 Option not available 
The option shown cannot be chosen here.
Choose another option with the arrow keys.
@1033
 Wrong number 
A number can hold only one decimal point.
@1034
 Wrong number 
The number has too many digits after the decimal point.
@1035
 Wrong number 
The number has too many digits before the decimal point.
@1036
 Nothing to scroll 
There is nothing to scroll up.
@1037
 Nothing to scroll 
There is nothing to scroll down.
@1038
 Key not available 
This key has no use here.
@1039
 No such option 
No option that can be chosen begins with "%0".
Options shown dimmed cannot be chosen.
@1040
 Field full 
The field is full: no more characters can be inserted.
@1041
 End of field 
The cursor is at the end of the field.
@1042
 Key not allowed 
In a menu use Up and Down, Enter, Esc,
or type the first letters of an option.
@3000
 Already running 
%0 is already running.
@3001
 Not available now 
%1 cannot be started while %0 is running.
Leave %0 first.
@3002
 Not available yet 
This key cannot be used while the program is starting.
@4000
 No way back 
This screen cannot be left with this key.
Choose an option of the menu instead.
@4001
 Break 
Ctrl-C and Ctrl-Break do not stop the program.
Use the menus to leave it.
