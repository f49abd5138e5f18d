@339
 Squelch command 
The radio accepted the squelch command.
@340
 Radio query 
Check digit: %0
Radio kind: %1 
@3
 Read the radio 
The data set in the programmer is not saved in a data file.
Reading the radio replaces it.
Save it in a data file first?
@4
 New data set 
The data set in the programmer is not saved in a data file.
A new data set replaces it.
Save it in a data file first?
@5
 Back to the main menu 
The data set in the programmer is not saved in a data file.
Save it in a data file now?
@18
 Data set not saved 
The data set in the programmer is not saved in a data file.
Save it in a data file now?
@21
 Insert an identity 
Insert a new, empty identity before the one shown?
@22
 Delete an identity 
Delete the identity shown from the list?
@34
 Check the data set 
The check found nothing wrong.
The data set can be written to the radio.
@1010
 Save the data set 
The data set may have been changed.
Save it in a data file now?
@300
 File already exists 
This file already exists:
%0
Replace it?
@305
 Delete a data file 
Delete this file?
%0
It cannot be brought back.
@424
 Format a diskette 
Format the diskette in drive %0?
Everything on the diskette will be lost.
@425
 Change the data directory 
Use this directory as the data directory
%0
until the program ends?
@426
 Directory not found 
This directory does not exist:
%0
Data files can be read and written there only once it exists.
Use it as the data directory all the same?
@502
 Stop printing 
Stop printing the report now?
The pages printed so far are kept.
