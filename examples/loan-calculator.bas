[P0]
1	REM Loan calculator: the monthly payment, the total paid and the interest of a loan
10	INPUT "LOAN",P:IF P<=0 THEN 10
20	INPUT "RATE %/YEAR",R:IF R<0 THEN 20
30	INPUT "YEARS",Y:IF Y<=0 THEN 30
40	N=INT(Y*12+.5):M=P/N:IF R>0;I=R/1200:M=P*I/(1-(1+I)^-N)
50	SET F2:PRINT "EACH MONTH",M,"TOTAL PAID",M*N,"INTEREST",M*N-P:SET N
60	INPUT "AGAIN Y/N",A$:IF A$="Y" THEN 10
