#pragma once
// One entry of a CD's table of contents: a track's start, or after the last track the lead-out,
// in minutes, seconds and frames of absolute disc time.

#include <QList>

struct CCDDBTrackPosition {
  int minute = 0;
  int second = 0;
  int frame = 0;

  // Frames from the start of the disc (75 to the second): the numbers freedb keys discs by.
  int FrameOffset() const { return minute * 4500 + second * 75 + frame; }
  // Whole seconds, the frames dropped.
  int Seconds() const { return minute * 60 + second; }
  bool operator==(const CCDDBTrackPosition&) const = default;
};

// The track starts in order, then the lead-out.
using CdToc = QList<CCDDBTrackPosition>;
