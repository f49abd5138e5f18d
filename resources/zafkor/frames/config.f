Form
"Memory usage"
1
return
"Memory of the radio"
8 37
"Planned" 3 27
"Plan bytes" 3 50
"Data set bytes" 3 62
"Total                 :" 13 3
"Share of the 512 bytes:" 14 3
"Type the numbers of a planned set-up:" 18 3
"its bytes show beside the data set's." 19 3
"F10: leave; the plan is kept" 20 3
"Channels              :" 5 3 IVG 3
"Tx offsets            :" 6 3 IVG 3
"Signalling modes      :" 7 3 IVG 3
"Selective-call tones  :" 8 3 IVG 3
"Acknowledge sequences :" 9 3 IVG 3
"digits:" 9 33 IVG 2
"Fixed calls           :" 10 3 IVG 3
"digits:" 10 33 IVG 2
"Sub-audio tones       :" 11 3 IVG 3
"Scan sequence 1:" 22 3 IIG 2
"Scan sequence 2:" 23 3 IIG 2
"Scan sequence 3:" 24 3 IIG 2
"Radio model           :" 16 3 OVG 2 "Larger model" "This model (512 bytes)"
"" 5 49 IVB 4
"" 6 49 IVB 4
"" 7 49 IVB 4
"" 8 49 IVB 4
"" 9 49 IVB 4
"" 10 49 IVB 4
"" 11 49 IVB 4
"" 22 49 IIB 4
"" 23 49 IIB 4
"" 24 49 IIB 4
"" 13 49 IVB 4
"" 14 49 SVB 7
"" 5 61 IVB 4
"" 6 61 IVB 4
"" 7 61 IVB 4
"" 8 61 IVB 4
"" 9 61 IVB 4
"" 10 61 IVB 4
"" 11 61 IVB 4
"" 22 61 IIB 4
"" 23 61 IIB 4
"" 24 61 IIB 4
"" 13 61 IVB 4
"" 14 61 SVB 7
