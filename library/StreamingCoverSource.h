#pragma once
// Where the cover cache gets a streamed song's album picture: the streaming
// thread answers it (at the service's usual picture size, whatever size the
// cache draws at). Called with the cover cache's lock held.

#include <QImage>

#include "core/TSong.h"

class StreamingCoverSource {
 public:
  virtual ~StreamingCoverSource() = default;
  // True with picture filled when the service has a picture for the song.
  virtual bool LoadCover(const TSong& song, QImage& picture) = 0;
};
