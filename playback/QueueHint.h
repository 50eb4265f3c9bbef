#pragma once
// One request for the queue's hint bubble: what to show and for how long.

#include <QString>

#include "core/TSong.h"

struct QueueHint {
  // A general bubble this long is the full-size one that covers the whole queue.
  static constexpr int kFullSizeMs = 1000000000;
  // A lasting bubble of the standard size.
  static constexpr int kLastingMs = 1000000001;

  QString title;  // the song bubble's text stands here
  QString text;
  QString image;  // picture file, "0" for none
  TSongPtr song;  // set for the song bubble
  int ms = 0;
  bool songBubble = false;
  bool fullSize() const { return !songBubble && ms == kFullSizeMs; }
};
