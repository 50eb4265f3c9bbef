[playlist]
File1=http://stream.srg-ssr.ch/m/rsj/mp3_128
Title1=Radio Swiss Jazz
Length1=-1
NumberOfEntries=1
Version=2
