#pragma once
// The program's log: kept in memory, capped in size (oldest entries dropped
// first), thread-safe, and written out as plain text on demand. On request it
// also keeps its lines as text in a ring a crash handler can write out.

#include <QDateTime>
#include <QString>
#include <deque>
#include <memory>
#include <mutex>

#include "platform/log/LogRing.h"

class QIODevice;

enum class LogLevel { Message, Error, EnterMethod, LeaveMethod };

struct LogEntry {
  QDateTime time;
  quint64 threadId = 0;
  LogLevel level = LogLevel::Message;
  QString session;
  QString text;
};

class MemoryLog {
 public:
  explicit MemoryLog(qint64 maxBytes = 3072 * 1024);

  // Applies a connection text such as "mem(maxsize=3072)" (kilobytes).
  // Returns false when the text names no memory log.
  bool connect(const QString& connections);

  void setEnabled(bool enabled);
  bool isEnabled() const;

  void add(LogLevel level, const QString& session, const QString& text);

  qint64 maxBytes() const;
  qint64 sizeBytes() const;
  int count() const;
  void clear();

  // The whole log as text, oldest entry first, one line per entry.
  QString toText() const;
  // Writes toText() as UTF-8; returns false when the device refuses the data.
  bool writeTo(QIODevice& device) const;

  // From now on also keeps every line (the ones held included) in a ring of
  // the cap's size, as UTF-8 text. The ring keeps the size it was made with
  // and lives as long as the log; set the cap first.
  LogRing& keepLinesInRing();

  // Holds the log's lock for as long as the returned lock lives: a test makes
  // a thread hang in the middle of logging this way.
  std::unique_lock<std::mutex> HoldLockForTest() { return std::unique_lock(mutex_); }

  static QString formatEntry(const LogEntry& entry);
  // Bytes one entry counts against the cap.
  static qint64 entryBytes(const LogEntry& entry);

 private:
  void dropOldestWhileOverCap();
  void addToRing(const LogEntry& entry);

  mutable std::mutex mutex_;
  std::deque<LogEntry> entries_;
  qint64 maxBytes_;
  qint64 sizeBytes_ = 0;
  bool enabled_ = true;
  std::unique_ptr<LogRing> ring_;
};
