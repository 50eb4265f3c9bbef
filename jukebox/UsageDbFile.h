#pragma once
// The play-count file (usage.db) and the duration cache (duration.db): one
// entry per line, a five-digit number, "#", the song's path, CR LF. In memory
// each is a list of path -> the number's five-digit text.

#include <QString>

#include "core/TStringListEx.h"

class UsageDbFile {
 public:
  using List = TStringListEx<QString>;

  // Adds every well-formed line of the file to list, as one AddObject each
  // would (a sorted list places them by its own rule, duplicates included).
  // The path is taken whole, however long. A line that is not valid UTF-8 is
  // read as Windows-1252, so files of the old program still read; a UTF-16
  // byte-order mark reads the file as UTF-16. Lines end at CR LF, LF or CR.
  // Missing file: nothing added, true. False (logged) when the file was not
  // read whole: it exists and was not read (not a regular file, over
  // MaxFileBytes(), unreadable), or lines of it were skipped as malformed or
  // hold control characters (binary data, UTF-16 without its mark); written
  // back, it would lose what could not be read.
  // keepUnreadableNumbers keeps a line whose number is not five digits, its
  // text as read, so the file comes back as it was.
  static bool Read(const QString& fileName, List& list, bool keepUnreadableNumbers = false);
  // Writes every entry in list order as UTF-8, replacing the file atomically;
  // on failure the old file stays and the reason is logged.
  static bool Write(const QString& fileName, const List& list);
  // Write, unless the file was not read whole at the start (readWhole: what
  // Read returned): then it is kept as it is, and that is logged.
  static bool WriteUnlessRefused(const QString& fileName, const List& list, bool readWhole);

  // The number as stored: five digits, held between 0 and 99999.
  static QString FormatNumber(int value);
  // Orders a play-count list by count, lowest first.
  static void SortByCount(List& list);
  // Compares the counts of entries a and b: -1, 0 or 1. A count that is not a
  // number is logged and sorts as 0, so the order stays consistent.
  static int UsageSorter(const List& list, int a, int b);
  // The count of an entry, as UsageSorter compares it.
  static int Count(const List& list, int index);

  // The largest file Read takes: FileSizeCaps::kSongCounts, unless a test set
  // a smaller cap (negative sets it back).
  static qint64 MaxFileBytes();
  static void SetMaxFileBytesForTest(qint64 bytes);
};
