@4
 System error 
System error in %0 module %1 identifier %2.
The program goes on because it runs in debug mode.
@5
 System error 
System error in %0 module %1 identifier %2:
%3
The program goes on because it runs in debug mode.
@6
 Fatal system error 
System error in %0 module %1 identifier %2.
The program must end.
@7
 Fatal system error 
System error in %0 module %1 identifier %2:
%3
The program must end.
@8
 Screen missing 
The screen %0 cannot be shown,
because this file was not found:
%1
Please install the package again.
