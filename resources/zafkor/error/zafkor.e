@25
 Radio not supported 
The radio or data file uses features that this programmer does not
serve: more than 6 channels, scan sequences, or user functions and
signalling features of the larger model. The data set has been reset
to its defaults. Use the programming package of the larger model.
@30
 No channels 
The data set has no channels.
Add at least one channel before writing the radio.
@31
 Start channel missing 
The start channel of the primary parameters is not in
the channel list. Add that channel, or choose another
start channel in the primary parameters.
@33
 Data set too large 
The data set does not fit into the memory of the radio.
Remove channels, signalling modes or sequences and try again.
@35
 Start channel is a scan position 
The start channel is a scan position.
Choose a channel with a frequency as start channel.
@40
 Function key missing 
Some channels use the dialled call, but no function key
is set to Dialled call. Keep a key set to Dialled call,
or first switch the dialled call off in those channels.
@41
 Function key missing 
Some channels send a fixed selective call, but no function key
is set to Fixed call. Set Key 1 or Key 2 to Fixed call,
or first switch the fixed call off in those channels.
@42
 No room for the special tone 
The tone table of the radio is full: there is no room for the
special tone that Emergency sends. Set the key to another
function, or first remove a sub-audio or selective-call tone.
@43
 Function key missing 
Some channels use the status call, but no function key
is set to Status call. Keep a key set to Status call,
or first switch the status call off in those channels.
@44
 Scan function missing 
There are scan positions among the channels, but no function
key starts a scan. Keep a key set to Scan, or first remove
the scan positions from the channels.
@46
 Speaker setting not possible 
A loudspeaker that the key switches on and off has no time limit.
Set Open for to No time limit, or choose another key setting.
@61
 Band cannot be changed 
The band cannot be changed while channels exist.
Delete all channels first, or keep the band.
@63
 Tone does not fit the class 
A selective-call tone lies outside the range of this channel class.
Check the tone table on the Tone system screen.
@64
 Channel class differs 
A channel has a different channel class.
Change the class of that channel first, or choose a mixed class.
@65
 Special tone does not fit the class 
The special tone lies outside the range of this channel class.
Change the special tone or the channel class.
@70
 Y group not complete 
"Y" characters must come in groups of five.
Complete the group or remove it.
@71
 Z group not complete 
"Z" characters must come in groups of five.
Complete the group or remove it.
@72
 Z group not complete 
"Z" characters must come in groups of five.
Complete the group or remove it.
@73
 Tx offset table full 
There is no room for another transmit offset.
Use a Tx frequency with an offset that other channels already use.
@74
 No room for the tone 
The tone table of the radio is full: there is no room
for this sub-audio tone. Use a tone that is already in use.
@75
 Acknowledge sequences full 
The radio holds at most 8 acknowledge sequences.
Use a sequence that is already in use.
@76
 Fixed calls full 
The radio holds at most 32 fixed selective calls.
Use a call that is already in use.
@77
 Signalling modes full 
The radio holds at most 64 signalling modes.
Give this channel the signalling settings of another channel.
@80
 Code not valid 
The code holds a character that is not a tone digit.
Use only the digits of the tone table, without "X", "Y" or "Z".
@83
 Decoder selections equal 
The two decoder selections are the same.
Choose two different selections, or switch one off.
@84
 Identity not valid 
The identity takes five digits, each 0 to 9 or "F".
Correct the identity.
@85
 Reserved digit in the identity 
The own identity holds the digit chosen as the Repeat digit.
Change the identity or the Repeat digit.
@87
 Reserved digit in an identity 
An identity of the decoder list holds the digit chosen as the
Repeat digit. Change that identity or the Repeat digit.
@88
 Wildcard on digit F 
The identity has "F" at a position marked as wildcard.
Change the identity or the wildcard positions.
@89
 Wildcard on digit F 
An identity of the decoder list has "F" at a position marked
as wildcard. Change that identity or the wildcard positions.
@90
 Code not valid 
The code holds a character that is not allowed here.
Use tone digits and "X" only.
@92
 Wildcards needed 
The code must hold one or two "X" wildcards.
Correct the code.
@93
 No room for the fixed call 
There is no room for another fixed selective call.
Use a call that is already in use.
@94
 Fixed call not set 
The signalling feature needs the first fixed selective call,
but it is not set. Enter the fixed call first.
@100
 Channel missing 
The emergency channel is not in the channel list.
Enter the number of an existing channel.
@101
 Channel is a scan position 
A scan sequence names a scan position.
Scan sequences may hold only channels with a frequency.
@102
 Scan sequence incomplete 
A scan sequence is empty or has no priority channel.
Complete the sequence on the Scanner screen.
@104
 Channel without Tx frequency 
The emergency channel has no Tx frequency.
Enter a channel that can transmit.
@105
 Channel is a scan position 
The emergency channel is a scan position.
Enter a channel with a frequency.
@106
 Channel missing 
A scan sequence names a channel that does not exist.
Correct the sequence on the Scanner screen.
@110
 Tone missing 
Digit codes 0 to F must each have a tone frequency.
Enter the missing tone, or 0 for a code without tone.
@111
 Tone used twice 
The same tone frequency is given to two digit codes.
Give each digit code its own tone.
@113
 Tone length not valid 
The tone length must lie between 35 and 500 ms.
Enter a length in that range.
@114
 Tone frequency not valid 
A selective-call tone must be 0 or lie between 300 and 2500 Hz,
or up to 3000 Hz when the channel class is 20 kHz, 25 kHz or
mixed spacing. Correct the tone.
@115
 Tone table too small 
A code of the decoder uses a digit beyond the new end of the
tone table. Change the code first, or keep more tones.
@116
 Tone table too small 
A code of the encoder uses a digit beyond the new end of the
tone table. Change the code first, or keep more tones.
@117
 Tone table too small 
An acknowledge sequence uses a digit beyond the new end of the
tone table. Change the sequence first, or keep more tones.
@118
 Tone table too small 
A fixed call uses a digit beyond the new end of the tone table.
Change the call first, or keep more tones.
@170
 No common raster 
The Rx and Tx frequencies do not lie on one channel raster
(5 kHz or 6.25 kHz). Correct one of the frequencies.
@171
 Fixed call not set 
A channel sends a fixed selective call that is not set.
Enter the fixed call.
@172
 Acknowledge sequence empty 
A channel sends an acknowledge sequence that is empty.
Enter the acknowledge sequence.
@173
 Frequency outside the band 
The frequency lies outside the band of the radio.
Enter a frequency inside the band.
@174
 Frequency not on the raster 
The frequency is not on the 5 kHz or 6.25 kHz channel raster.
Correct the frequency.
@175
 Character not allowed 
This character cannot be typed into this field.
Press F2 to see which characters the field takes.
@177
 Tone not valid 
A sub-audio tone must be 0 or lie between 67.0 and 250.3 Hz.
Correct the tone.
@178
 Too many scan positions 
The radio holds at most 3 scan positions.
Remove a scan position first.
@179
 No room for the tone 
The tone table of the radio is full: there is no room
for this sub-audio tone. Use a tone that is already in use.
@183
 No room for another channel 
This radio holds at most 6 channels.
Delete a channel first, or change an existing one.
@271
 Scan sequence in use 
This scan position has a scan sequence.
Clear the sequence before the position becomes a channel.
@272
 Channel in a scan sequence 
This channel is a member or the priority channel of a scan sequence.
Remove it from the sequence before it becomes a scan position.
@276
 Channel missing 
There is no channel with this number.
Choose an existing channel.
@278
 Channel number not valid 
The channel number must be a whole number.
Enter the number again.
@302
 File cannot be used 
The data file cannot be opened or written.
Check the name, the directory and the free space on the disk.
@303
 Directory not found 
This directory does not exist:
%0
Type the path of an existing directory.
@309
 Band file missing 
The band database file cannot be opened.
Check that the package is completely installed.
@310
 Data file damaged 
The administration data of the data file is incomplete.
Use another data file, or write this one again.
@311
 Data file damaged 
The fixed parameters of the data file are incomplete.
Use another data file, or write this one again.
@312
 Data file damaged 
The decoder identities of the data file are incomplete.
Use another data file, or write this one again.
@313
 Data file damaged 
The channel data of the data file are incomplete.
Use another data file, or write this one again.
@314
 Data file damaged 
The Tx offsets of the data file are incomplete.
Use another data file, or write this one again.
@315
 Data file damaged 
The signalling modes of the data file are incomplete.
Use another data file, or write this one again.
@316
 Data file damaged 
The scan sequences of the data file are incomplete.
Use another data file, or write this one again.
@317
 Data file damaged 
The acknowledge sequences of the data file are incomplete.
Use another data file, or write this one again.
@318
 Data file damaged 
The fixed selective calls of the data file are incomplete.
Use another data file, or write this one again.
@319
 Data file damaged 
The tone tables of the data file are incomplete.
Use another data file, or write this one again.
@321
 Band file damaged 
The band database file holds more than 1000 shift ranges.
Install the package again.
@322
 Band file damaged 
The identifiers of the band database file are incomplete.
Install the package again.
@323
 Band file damaged 
The calibration pairs of the band database file are incomplete.
Install the package again.
@324
 Band file damaged 
The level values of the band database file are incomplete.
Install the package again.
@325
 Band file damaged 
The timing coefficients of the band database file are incomplete.
Install the package again.
@326
 File is write-protected 
This file, or its directory, may not be written.
Remove the write protection, or use another name or directory.
@327
 Output is the input 
The output would replace the file it is made from.
Name another file for the output.
@328
 Disk full 
There is no space left on the disk; the file was not written.
Make room on the disk and try again.
@329
 Name of a directory 
This name belongs to a directory; no file can be written there.
Choose another name.
@332
 Directory not found 
The directory of this file does not exist; the file was not written.
Check the name and the directory.
@333
 Colour table not saved 
The colour table could not be written to colours.db.
Check the directory and the free space on the disk.
@330
 Radio link failed 
%0
@331
 Write not verified 
The radio did not confirm every byte that was written.
Write the radio again.
@334
 Data set too large 
The data set does not fit into the 512 bytes of the radio.
Remove channels, signalling modes or sequences and try again.
@337
 Wrong radio kind 
The radio reports a kind that this programmer does not serve
(it serves kinds 0 and 1). Use the programming package made
for this radio.
@338
 Wrong answer from the radio 
The radio gave an answer that is not its kind digit.
Check the cable and the radio, then try again.
@341
 Wrong answer from the radio 
The radio gave an unexpected answer.
Check the cable and the radio, then try again.
@342
 Radio data damaged 
The checksum of the data read from the radio is wrong;
the data set has been reset to its defaults. Read the radio again.
@343
 Radio kind 0 
The radio reports kind 0. Its data have been read all the same:
check them before you write the radio.
@344
 Image file not valid 
The file is neither a 512-byte radio image nor a hex dump of one.
Give a file that holds an image read from a radio.
@345
 Name too long 
%0
This name is longer than the name field holds.
Rename the file to a shorter name to use it here.
@346
 Not a data file 
%0
This file holds no radio data set: it is empty or another kind of file.
Nothing was read; the data set in the programmer is unchanged.
@370
 Sequence not valid 
A sequence may not start with "*".
Put at least one digit before the "*".
@371
 Sequence not valid 
"!" is allowed only as the first character.
Remove the "!" or put it first.
@372
 Sequence not valid 
After "!" exactly one digit must follow.
Correct the call.
@373
 Character not allowed 
"Y" cannot be used with this setting.
Use another character.
@410
 Radio data not valid 
The data read from the radio do not form a valid data set;
the data set has been reset to its defaults. Read the radio again,
and if this happens again, have the radio checked.
@420
 Formatter not found 
The diskette formatter (format.com) could not be found.
Check that it is installed.
@421
 Formatter cannot be started 
The diskette formatter (format.com) cannot be started.
Check that it is installed correctly.
@422
 Not enough memory 
There is not enough memory to start the diskette formatter.
Close other programs and try again.
@423
 Formatting failed 
The diskette formatter did not finish its work.
Check the diskette and try again.
@430
 Diskette cannot be formatted 
A diskette can be formatted only in drive A or B, and only when
the program itself is not on that drive. Change the data directory
to drive A or B first.
@500
 Printer not available 
The report cannot be sent to the printer
%0
Check the printer and where the report goes (PRINTER or Print to).
@503
 Printer full 
The printer device has no space left; the report was cancelled.
Make room and print again.
@23
 List of identities full 
The list holds 99 further identities, the most it can hold.
Delete an identity before inserting a new one.
@24
 Reserved digit 
This digit is reserved as the repeat digit of the decoder.
Use another digit.
@301
 File not found 
This file does not exist:
%0
Take a name from the list (F4), or correct the name.
@304
 No data files 
There are no data files in this directory:
%0
Choose another directory, or save a data file there first.
@306
 File cannot be deleted 
This file cannot be deleted:
%0
Check that the disk is not write-protected.
@307
 File cannot be copied 
The file
%0
cannot be copied to
%1
Check the directories and the free space on the disk.
@308
 Same file 
A file cannot be copied onto itself.
Choose another directory.
@180
 Code B missing 
The decoder selection listens for code B, but code B is empty.
Enter the five digits of code B.
@181
 Tone length too long 
A tone length set by hand may be at most 1270 ms.
Enter a shorter length.
@182
 Tone length not valid 
A tone length set by hand is given in steps of 10 ms.
Enter a multiple of 10, for example 70 or 100.
@10
 Too many channels 
The radio holds at most 100 channels.
Plan 100 channels or fewer.
@11
 Too many Tx offsets 
Each Tx offset belongs to a channel: plan no more
Tx offsets than channels.
@12
 Too many signalling modes 
Each signalling mode belongs to a channel: plan no more
signalling modes than channels.
@13
 Too many tones 
Selective-call tones and sub-audio tones together
take at most 32 places. Plan fewer tones.
@14
 Too many acknowledge sequences 
The radio holds at most 8 acknowledge sequences, and
no more than there are channels. Plan fewer sequences.
@15
 Acknowledge sequence too long 
An acknowledge sequence has at most 30 digits.
Plan 30 digits or fewer.
@16
 Too many fixed calls 
The radio holds at most 32 fixed selective calls, and
no more than there are channels.
@17
 Fixed call too long 
A fixed selective call has at most 30 digits.
Plan 30 digits or fewer.
@18
 Too many tones 
Sub-audio tones and selective-call tones together
take at most 32 places. Plan fewer tones.
@19
 Scan sequence too long 
A scan sequence has at most 11 entries.
Plan 11 entries or fewer.
@356
 Radio not as written 
The image read back from the radio differs from the one written,
first at byte %0 (written %1, read %2). Both images are kept in
the images folder. Write the radio again.
