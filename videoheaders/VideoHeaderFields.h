#pragma once
// What the header of a video file tells, gathered by the container readers and
// given out as the key and value texts of the player's video tags.

#include <QString>
#include <QtGlobal>

#include "videoheaders/VideoLength.h"

struct VideoHeaderFields {
  QString format;  // "AVI", "QuickTime", "MPEG-1", "MPEG-2"
  quint32 width = 0;
  quint32 height = 0;
  quint32 fps = 0;
  quint32 durationMs = 0;
  quint32 bitRateKbps = 0;
  QString codec;  // the AVI video stream handler

  // floor(x + 0.5) kept to its low 32 bits: the one conversion of a real to a
  // header number, so every reader rounds alike. Not a number gives 0.
  static quint32 RoundHalfUp(double x);

  // Fills the missing one of bit rate and duration from the file size, as
  // size = duration x bit rate (ms x kbit/s = bits, hence the factor 8).
  void FillFromFileSize(qint64 fileSizeBytes);

  bool IsEmpty() const;
  // The known values, in the order the player lists them; numbers as "%u".
  TVideoTagList ToTags() const;
};
