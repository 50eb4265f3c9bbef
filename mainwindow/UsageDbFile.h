#pragma once
// The play-count file (usage.db) and the duration cache (duration.db): one
// entry per line, a five-digit number, "#", the song's path, CR LF. In memory
// each is a list of path -> the number's five-digit text.

#include <QString>

#include "core/TStringListEx.h"

class UsageDbFile {
 public:
  using List = TStringListEx<QString>;

  // Appends every well-formed line of the file to list (a sorted list places
  // them by its own rule). The path is taken whole, however long. A line that
  // is not valid UTF-8 is read as Windows-1252, so files of the old program
  // still read. Missing file: nothing added, true. Malformed lines are logged
  // and skipped.
  // keepUnreadableNumbers keeps a line whose number is not five digits, its
  // text as read, so the file comes back as it was.
  static bool Read(const QString& fileName, List& list, bool keepUnreadableNumbers = false);
  // Writes every entry in list order as UTF-8, replacing the file atomically.
  static bool Write(const QString& fileName, const List& list);

  // The number as stored: five digits, held between 0 and 99999.
  static QString FormatNumber(int value);
  // Orders a play-count list by count, lowest first.
  static void SortByCount(List& list);
  // Compares the counts of entries a and b: -1, 0 or 1. A count that is not a
  // number is logged and sorts as 0, so the order stays consistent.
  static int UsageSorter(const List& list, int a, int b);

  // Bounds what one file may make us allocate: far beyond any real library.
  static constexpr qint64 kMaxFileBytes = 512LL * 1024 * 1024;
};
