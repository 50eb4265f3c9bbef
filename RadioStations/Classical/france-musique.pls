[playlist]
File1=https://icecast.radiofrance.fr/francemusique-midfi.mp3
Title1=France Musique
Length1=-1
NumberOfEntries=1
Version=2
