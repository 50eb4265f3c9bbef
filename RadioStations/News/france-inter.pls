[playlist]
File1=https://icecast.radiofrance.fr/franceinter-midfi.mp3
Title1=France Inter
Length1=-1
NumberOfEntries=1
Version=2
