[playlist]
File1=http://stream.srg-ssr.ch/m/rsc_de/mp3_128
Title1=Radio Swiss Classic
Length1=-1
NumberOfEntries=1
Version=2
