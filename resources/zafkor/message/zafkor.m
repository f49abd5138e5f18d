@339
 Squelch 
The radio accepted the squelch command.
@340
 Radio query 
Check digit: %0
Radio kind: %1
