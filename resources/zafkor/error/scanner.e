@102
 Scan sequence incomplete 
A scan sequence is empty or has no priority channel.
Complete the sequence on this screen.
@106
 Channel missing 
A scan sequence names a channel that does not exist.
Correct the sequence on this screen.
