#pragma once
// The texts of a queue row and of the queue's bottom band, built apart from any painting.

#include <QString>

class QFontMetrics;

#include "core/TSong.h"

class QueueRowText {
 public:
  struct Options {
    bool compact = false;
    bool nowPlaying = false;
    bool ratings = false;
    bool playCount = false;  // the count line: play counts shown and a play-count list set
    int index = 0;           // place in the queue, from 0
    int secondsLeft = 0;     // of the current song, shown by the now-playing row
  };
  // Everything a row writes; the lines a row of those options does not show stay empty.
  struct Texts {
    QString caption;
    QString compactLine;
    QString labels;
    QString values;
    QString time;
  };
  // playCount: the count text for the song (see PlayCount), read only when the count line shows.
  static Texts Of(const TSong& song, const Options& options, const QString& playCount = QString());

  // The title; queue rows (not the now-playing row) carry their number, "1) " for the next song.
  static QString Caption(const TSong& song, bool nowPlaying, int index);
  // The compact row's second line: "Artist [mm:ss]".
  static QString CompactLine(const TSong& song);
  // Minutes (at least two digits, never folded into hours) and seconds.
  static QString MinutesSeconds(int seconds);
  // The total play time as hours, minutes and seconds of two digits at least.
  static QString Total(int seconds);
  // The detail labels, one a line: genre and year with ratings, then the play count.
  static QString Labels(bool ratings, bool playCount);
  // The values beside the labels; playCount is the count text, or empty when the count line is off.
  static QString Values(const TSong& song, bool ratings, bool playCountShown, const QString& playCount);
  // Left of the values' column in a row: valueX, or labelX past the widest label where
  // the screen's scale makes the labels wider than that column leaves them.
  static int ValueColumn(const QString& labels, const QFontMetrics& metrics, int labelX, int valueX);
  // The count as stored for the song's path: "-" when absent (found false) or not a number.
  static QString PlayCount(bool found, const QString& stored);
};
