Menu
"Data menu"
"Radio and data set"
9
"Read the radio"                 zafkor\upload
"Write the radio"                zafkor\download
"Radio query"                    zafkor\mask
"New data set"                   zafkor\admin
"Edit the data set"              zafkor\edit
"Further identities"             zafkor\variant
"Print the data set"             zafkor\print
"Check the data set"             none
"Squelch command"                zafkor\squelch
