@0
 Texts missing 
The messages of this part of the program are missing.
Please install the package again.
@1
 Texts missing 
The messages of this part of the program are missing.
Please install the package again.
