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
@271
 Scan sequence in use 
This scan position has a scan sequence.
Clear the sequence and make the position a channel?
@272
 Channel in a scan sequence 
This channel is a member or the priority channel of a scan sequence.
Remove it from every scan sequence and make it a scan position?
@275
 Delete a channel 
Delete channel %0 from the data set?
It cannot be brought back.
@279
 New channel not kept 
Channel %0 is new and has not been kept.
Drop the new channel?
@54
 Switch the fixed call off 
Some channels send a fixed selective call.
Switch the fixed call off in every channel?
@58
 Switch the feature off 
Some channels use the signalling feature of the
Dialled call function. Switch it off in every channel?
@66
 Switch the feature off 
Some channels use the signalling feature of the
Status call function. Switch it off in every channel?
@103
 Repeat the call 
The call is no longer sent, so it cannot be repeated.
Switch the repetition off?
@502
 Stop printing 
Stop printing the report now?
The pages printed so far are kept.
