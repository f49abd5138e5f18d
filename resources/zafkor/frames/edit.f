Menu
"Edit menu"
"Edit the data set"
13
"Primary parameters"             zafkor\primary
"Channels"                       zafkor\channel
"Scanner"                        zafkor\scanner
"User functions"                 zafkor\user
"Tone system"                    zafkor\signal
"Decoder"                        zafkor\decoder
"Encoder"                        zafkor\encoder
"Loudspeaker"                    zafkor\speaker
"Not used by this model"         none  I
"Not used by this model"         none  I
"Emergency"                      zafkor\emerge
"Memory usage"                   zafkor\config
"Administration texts"           zafkor\admin
