@339
 Squelch 
The radio accepted the squelch command.
@340
 Radio query 
Check digit: %0
Radio kind: %1
@3
 Read the radio 
The data set in the programmer has not been saved.
Reading the radio replaces it.
Save the data set to a data file first?
@4
 New data set 
The data set in the programmer has not been saved.
A new data set replaces it.
Save the data set to a data file first?
@5
 Back to the main menu 
The data set in the programmer has not been saved.
Save it to a data file now?
@18
 Leave 
The data set in the programmer has not been saved.
Save it to a data file before leaving?
@21
 Insert an identity 
Insert a new identity before the one shown?
@22
 Delete an identity 
Delete the identity shown from the list?
@34
 Check data 
The check found nothing wrong.
The data set can be written to the radio.
@1010
 Save the data set 
The data set has been changed.
Save it to a data file now?
@300
 File exists 
The file %0 already exists.
Replace it with the new data?
@305
 Delete a file 
Delete the file %0?
It cannot be brought back.
@424
 Format a diskette 
Format the diskette in drive %0?
Everything on the diskette will be lost.
@425
 Data directory 
Use %0 as the data directory
until the program ends?
@426
 Directory not found 
The directory %0 does not exist.
Use it as the data directory all the same?
Data files can be used there only once it exists.
