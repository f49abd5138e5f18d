Comb
"Scanner"
1
return
"Scan sequences"
3 39
"F4: take from the list   F2: help" 22 3
"F5: insert   F6: delete a member" 23 3
"F10: keep   F8: undo   Esc: back" 24 3
"Priority channels:" 3 3 OVG 2 "Used" "Not used"
"Scan level:" 4 10 OVG 3 "Low" "Middle" "High"
"Scan delay:" 5 10 OVG 16 "Step 0" "Step 1" "Step 2" "Step 3" "Step 4" "Step 5" "Step 6" "Step 7" "Step 8" "Step 9" "Step 10" "Step 11" "Step 12" "Step 13" "Step 14" "Step 15"
"Scan position:" 7 4 IVB 2
"Priority:" 7 23 IVG 2
"Members:" 8 4 IVG 2
" " 8 15 IVG 2
" " 8 19 IVG 2
" " 8 23 IVG 2
" " 8 27 IVG 2
" " 8 31 IVG 2
" " 8 35 IVG 2
" " 8 39 IVG 2
" " 8 43 IVG 2
" " 8 47 IVG 2
"Scan position:" 11 4 IVB 2
"Priority:" 11 23 IVG 2
"Members:" 12 4 IVG 2
" " 12 15 IVG 2
" " 12 19 IVG 2
" " 12 23 IVG 2
" " 12 27 IVG 2
" " 12 31 IVG 2
" " 12 35 IVG 2
" " 12 39 IVG 2
" " 12 43 IVG 2
" " 12 47 IVG 2
"Scan position:" 15 4 IVB 2
"Priority:" 15 23 IVG 2
"Members:" 16 4 IVG 2
" " 16 15 IVG 2
" " 16 19 IVG 2
" " 16 23 IVG 2
" " 16 27 IVG 2
" " 16 31 IVG 2
" " 16 35 IVG 2
" " 16 39 IVG 2
" " 16 43 IVG 2
" " 16 47 IVG 2
"Side list"
3 54
0
