[playlist]
File1=https://icecast.radiofrance.fr/fip-midfi.mp3
Title1=FIP
Length1=-1
NumberOfEntries=1
Version=2
