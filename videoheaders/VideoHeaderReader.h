#pragma once
// Reads what the header of an AVI, QuickTime or MPEG file tells about its
// video (format, picture size, frame rate, play time, bit rate, codec) without
// any outside library: the fallback when MediaInfo cannot time a video.

#include <optional>

#include "videoheaders/VideoLength.h"

class QIODevice;
class QString;

class VideoHeaderReader {
 public:
  // The tags of the file's header in a fixed order, each only when known;
  // empty when the file cannot be opened, is no format read here, or tells
  // nothing. The file is only read.
  std::optional<TVideoTagList> Read(const QString& path) const;
  // The same over a device open for reading that can seek (a file, a buffer).
  std::optional<TVideoTagList> Read(QIODevice& device) const;
};
