#pragma once
// The cover-art cache shared by the list views, the queue and the remote
// control. One instance, owned by the object factory.
//
// Its users bracket every call with Lock and Unlock (the lock is re-entrant);
// the cover-preloading thread renders into the same cache under it.

#include <QImage>
#include <mutex>

#include "core/TSong.h"

class QPainter;

class TCoverHandler {
 public:
  TCoverHandler();
  virtual ~TCoverHandler();
  TCoverHandler(const TCoverHandler&) = delete;
  TCoverHandler& operator=(const TCoverHandler&) = delete;

  virtual void Lock();
  virtual void Unlock();
  // Draws the song's cover at size x size into surface (which paints on
  // bitmap) and returns a picture of what was drawn, or a null image when the
  // song has no cover. The caller owns the result.
  virtual QImage DrawCover(const TSongPtr& song, int size, QPainter& surface, QImage& bitmap);

 private:
  std::recursive_mutex lock_;
};
