@339
 Squelch command 
The radio accepted the squelch command.
@340
 Radio query 
Check digit: %0
Radio kind:  %1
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
@1011
 What the write changes 
Against the radio read last, the write changes:
%0
Write the radio?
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
@103
 Repeat the call 
The call is no longer sent, so it cannot be repeated.
Switch the repetition off? (No: set the call back to Yes.)
@502
 Stop printing 
Stop printing the report now?
The pages printed so far are kept.
@50
 Acknowledge off 
Some channels send an acknowledge sequence, which needs
the call decoder. Switching the acknowledge off removes it
from every channel.
Switch it off?
@51
 Acknowledge on all channels 
Some channels send no acknowledge sequence.
They get an empty sequence, to fill in on the Channels screen.
Switch the acknowledge on for all channels?
@52
 Call encoder off 
Some channels use the call encoder.
Switching it off removes it from every channel.
Switch it off?
@53
 Call encoder on all channels 
Some channels do not use the call encoder.
Switch it on for all channels?
@54
 Fixed call off 
Some channels send a fixed selective call.
Switching the fixed call off removes it from every channel.
Switch it off?
@55
 Fixed call on all channels 
Some channels send no fixed selective call.
They get a call not set yet, to be set on the Channels screen.
Switch the fixed call on for all channels?
@56
 Call decoder off 
Some channels use the call decoder.
Switching it off removes it from every channel.
Switch it off?
@57
 Call decoder on all channels 
Some channels do not use the call decoder.
Switch it on for all channels?
@58
 Group call off 
Some channels use the group call.
Switching it off removes it from every channel.
Switch it off?
@59
 Group call on all channels 
Some channels do not use the group call.
Switch it on for all channels?
@60
 Sub-audio tones off 
Some channels use sub-audio tones.
Switching the sub-audio tones off removes them from every channel.
Switch them off?
@61
 Change the band 
The data set holds channels of the present band.
Changing the band deletes every channel.
Change the band?
@62
 Selective calling off 
The data set holds selective-call settings: features of the
channels, extra tones, the decoder code or identities.
Switching selective calling off clears all of them.
Switch it off?
@64
 Change the channel class 
Some channels have a class that does not fit the one chosen.
Changing the class gives them the class chosen; with mixed
spacing, 12.5 kHz channels become 20 kHz.
Change the channel class?
@65
 Special tone 
The special tone does not fit the channel class chosen.
It becomes 885 Hz, which fits every class.
Change the special tone?
@66
 Status call off 
Some channels use the status call.
Switching it off removes it from every channel.
Switch it off?
@67
 Status call on all channels 
Some channels do not use the status call.
Switch it on for all channels?
