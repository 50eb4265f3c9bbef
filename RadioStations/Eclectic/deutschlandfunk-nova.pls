[playlist]
File1=https://st03.sslstream.dlf.de/dlf/03/128/mp3/stream.mp3
Title1=Deutschlandfunk Nova
Length1=-1
NumberOfEntries=1
Version=2
