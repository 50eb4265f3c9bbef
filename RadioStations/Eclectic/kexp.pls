[playlist]
File1=https://kexp-mp3-128.streamguys1.com/kexp128.mp3
Title1=KEXP Seattle
Length1=-1
NumberOfEntries=1
Version=2
