[playlist]
File1=https://icecast.radiofrance.fr/fipjazz-midfi.mp3
Title1=FIP Jazz
Length1=-1
NumberOfEntries=1
Version=2
