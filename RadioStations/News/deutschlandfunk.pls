[playlist]
File1=https://st01.sslstream.dlf.de/dlf/01/128/mp3/stream.mp3
Title1=Deutschlandfunk
Length1=-1
NumberOfEntries=1
Version=2
