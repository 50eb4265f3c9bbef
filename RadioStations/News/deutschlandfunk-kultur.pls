[playlist]
File1=https://st02.sslstream.dlf.de/dlf/02/128/mp3/stream.mp3
Title1=Deutschlandfunk Kultur
Length1=-1
NumberOfEntries=1
Version=2
