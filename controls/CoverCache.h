#pragma once
// The cover-art cache as the lists and the cover-preloading thread see it: the
// cache itself lives with the library, above the lists, and is handed to them
// by their owner.
//
// Callers bracket every call with Lock and Unlock (the lock is re-entrant; see
// CoverCacheLock); covers are handed out by value, so a picture stays valid
// however the cache changes after the call.

#include <QImage>

#include "core/TSong.h"

class QPainter;

class CoverCache {
 public:
  virtual ~CoverCache() = default;

  virtual void Lock() = 0;
  virtual void Unlock() = 0;

  // The song's cover at size x size (its own picture or a fallback), rendered
  // on first request; a null image when nothing could be had.
  virtual QImage GetCover(const TSongPtr& song, int size) = 0;
  // The song's cover as GetCover gives it, when the cache already holds what
  // the song shows at that size; false, cover untouched, when only GetCover
  // can tell (which may read the song's tags and search its folder).
  virtual bool GetKnownCover(const TSongPtr& song, int size, QImage& cover) = 0;
  // Draws the song's cover at size x size into surface (which paints on
  // bitmap) and returns a picture of what was drawn, or a null image when the
  // song has no cover. The caller owns the result.
  virtual QImage DrawCover(const TSongPtr& song, int size, QPainter& surface, QImage& bitmap) = 0;
  // Counts the changes of which picture songs show (a song's covers deleted
  // or forgotten, the cache emptied), so that a list whose frame is made of
  // covers draws again; read without the lock.
  virtual quint64 Generation() const = 0;
};
