#pragma once
// The play counts of the main window's usage list (song path -> five-digit count text, ascending
// by count) with an index by path, so a song start finds its entry at once and a changed count
// moves single entries instead of sorting the whole list again. Paths are compared exactly.

#include <QHash>
#include <QString>

#include "core/TStringListEx.h"

class PlayCounts {
 public:
  using List = TStringListEx<QString>;
  // The stored field holds five digits; a count stops here rather than overrun it.
  static constexpr int kMaxCount = 99999;

  // list must already be ordered by count (as read from the play-count file); not owned. The
  // index and room for new entries are made here, where the list has just been read, so no song
  // start pays for them inside the play loop's tick.
  explicit PlayCounts(List& list);
  // The list was read again from its file: the index and the room follow it.
  void ListRead();

  // One more play of path; returns the stored count text. An entry whose count cannot be read
  // starts again at "00001" (logged).
  QString AddPlay(const QString& path);
  // The entry of path, or -1.
  int IndexOf(const QString& path);

  // Five digits, held between 0 and kMaxCount.
  static QString Format(int count);

 private:
  void rebuildIndex();
  // Room for this many more entries than the list holds: growing a list of 100,000 entries
  // takes longer than a tick may.
  static int headroom(int count) { return count / 2 + 1024; }
  void keepRoom();
  // Index of the first entry whose count text is above text, searching from `from`.
  int upperBound(const QString& text, int from) const;
  // Index of the first entry below `end` whose count text is not below text.
  int lowerBound(const QString& text, int end) const;
  void swapEntries(int a, int b);

  List& list_;
  int capacity_ = 0;
  QHash<QString, int> index_;
};
