#pragma once
// The texts of a song list row: the title line and the detail line beneath it
// (duration, year, play count, genre), built apart from any painting.

#include <QString>

#include "core/TSong.h"

class PlayCountIndex;

class SongRowText {
 public:
  struct Options {
    bool showRatings = false;
    bool showPlayCount = false;
    bool showTrackNumbers = false;
    bool grouped = false;
    bool sourceVarious = false;
  };

  // The row caption; "artist - caption" for the songs of a various source in
  // a grouped list; the track text (which carries its own separator) in front
  // when track numbers are shown.
  static QString Title(const QString& caption, const TSong& song, const Options& options);
  // Empty unless ratings or play counts are shown; the play count part needs a
  // play-count list (counts nullptr or without a list: left out).
  static QString Detail(const TSong& song, const Options& options, PlayCountIndex* counts);
  // Minutes (at least two digits, not folded into hours) and seconds.
  static QString Duration(int seconds);
};
