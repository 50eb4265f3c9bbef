#pragma once
// One log entry as the log file shows it (MemoryLog::formatEntry and the line
// ending) in UTF-8, written straight into a buffer: the memory log adds every
// line to its ring this way, which must cost little beside the entry itself.

#include <QtGlobal>

struct LogEntry;

class LogLineUtf8 {
 public:
  // The most bytes the entry's line can take.
  static qsizetype MaxSize(const LogEntry& entry);
  // Writes the line into out, which holds at least MaxSize(entry) bytes, and
  // returns its size.
  static qsizetype Write(const LogEntry& entry, char* out);
};
