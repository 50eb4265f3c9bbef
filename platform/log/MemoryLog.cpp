/*
 * Keeps log entries in a deque, newest at the back, and drops them from the front once their
 * counted size passes the cap. add() builds the entry before it takes the lock, then hands it to
 * the ring, if there is one, and to the deque. One mutex guards the entries, size, cap and switch;
 * the private helpers expect it to be held already, as it is not recursive. toText() reads the
 * deque, not the ring.
 */
#include "platform/log/MemoryLog.h"

#include <QIODevice>
#include <QRegularExpression>
#include <QThread>

#include "platform/log/LogLineUtf8.h"

namespace {
// Lines up to this size are formatted on the stack; longer ones (rare) on the heap.
constexpr qsizetype kStackLineBytes = 2048;
// Fixed cost of an entry besides its texts: time, thread, level and list links.
constexpr qint64 kEntryOverheadBytes = 64;

QString levelName(LogLevel level) {
  switch (level) {
    case LogLevel::Message: return QStringLiteral("Message");
    case LogLevel::Error: return QStringLiteral("Error  ");
    case LogLevel::EnterMethod: return QStringLiteral("Enter  ");
    case LogLevel::LeaveMethod: return QStringLiteral("Leave  ");
  }
  return {};
}
}  // namespace

MemoryLog::MemoryLog(qint64 maxBytes) : maxBytes_(maxBytes) {}

bool MemoryLog::connect(const QString& connections) {
  static const QRegularExpression memPattern(
      QStringLiteral("^\\s*mem\\s*\\((?:\\s*maxsize\\s*=\\s*(\\d+)\\s*)?\\)\\s*$"),
      QRegularExpression::CaseInsensitiveOption);
  const auto match = memPattern.match(connections);
  if (!match.hasMatch()) return false;
  std::lock_guard lock(mutex_);
  // The number is in kilobytes: maxsize=3072 gives 3145728 bytes. A plain "mem()" matches too and
  // leaves the cap as it was.
  if (!match.captured(1).isEmpty()) maxBytes_ = match.captured(1).toLongLong() * 1024;
  dropOldestWhileOverCap();
  return true;
}

void MemoryLog::setEnabled(bool enabled) {
  std::lock_guard lock(mutex_);
  enabled_ = enabled;
}

bool MemoryLog::isEnabled() const {
  std::lock_guard lock(mutex_);
  return enabled_;
}

// A QChar takes two bytes, so a session of 4 and a text of 20 characters count 64 + 24 * 2 = 112.
// The result must depend on the entry alone, since dropping subtracts what adding put in.
qint64 MemoryLog::entryBytes(const LogEntry& entry) {
  return kEntryOverheadBytes + (entry.text.size() + entry.session.size()) * qint64(sizeof(QChar));
}

void MemoryLog::add(LogLevel level, const QString& session, const QString& text) {
  LogEntry entry{QDateTime::currentDateTime(),
                 quint64(reinterpret_cast<quintptr>(QThread::currentThreadId())), level,
                 session, text};
  const qint64 bytes = entryBytes(entry);
  std::lock_guard lock(mutex_);
  if (!enabled_) return;
  // Has to come before the push below, which moves the texts out of the entry.
  if (ring_) addToRing(entry);
  entries_.push_back(std::move(entry));
  sizeBytes_ += bytes;
  dropOldestWhileOverCap();
}

void MemoryLog::addToRing(const LogEntry& entry) {
  const qsizetype maxSize = LogLineUtf8::MaxSize(entry);
  // The upper bound decides, not the final size: 665 characters give 51 + 1995 = 2046 and stay on
  // the stack, 666 give 2049 and go to the heap.
  if (maxSize <= kStackLineBytes) {
    char line[kStackLineBytes];
    ring_->append(line, std::size_t(LogLineUtf8::Write(entry, line)));
  } else {
    const std::unique_ptr<char[]> line(new char[std::size_t(maxSize)]);
    ring_->append(line.get(), std::size_t(LogLineUtf8::Write(entry, line.get())));
  }
}

LogRing& MemoryLog::keepLinesInRing() {
  std::lock_guard lock(mutex_);
  if (!ring_) {
    ring_ = std::make_unique<LogRing>(std::size_t(qMax<qint64>(maxBytes_, 1)));
    // Runs under the lock add() takes, so no line is lost or doubled between these and the next
    // new one.
    for (const auto& entry : entries_) addToRing(entry);
  }
  return *ring_;
}

// An entry that alone exceeds the cap is dropped as well, which leaves the deque empty.
void MemoryLog::dropOldestWhileOverCap() {
  while (sizeBytes_ > maxBytes_ && !entries_.empty()) {
    sizeBytes_ -= entryBytes(entries_.front());
    entries_.pop_front();
  }
}

qint64 MemoryLog::maxBytes() const {
  std::lock_guard lock(mutex_);
  return maxBytes_;
}

qint64 MemoryLog::sizeBytes() const {
  std::lock_guard lock(mutex_);
  return sizeBytes_;
}

int MemoryLog::count() const {
  std::lock_guard lock(mutex_);
  return int(entries_.size());
}

void MemoryLog::clear() {
  std::lock_guard lock(mutex_);
  entries_.clear();
  sizeBytes_ = 0;
  // Emptied in place and not replaced, because callers of keepLinesInRing() hold a reference to
  // it.
  if (ring_) ring_->clear();
}

QString MemoryLog::formatEntry(const LogEntry& entry) {
  return entry.time.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz")) + QLatin1Char(' ') +
         QString::number(entry.threadId, 16).rightJustified(12, QLatin1Char('0')) +
         QLatin1Char(' ') + entry.session + QLatin1Char(' ') + levelName(entry.level) +
         QLatin1Char(' ') + entry.text;
}

QString MemoryLog::toText() const {
  std::lock_guard lock(mutex_);
  QString text;
  text.reserve(int(sizeBytes_ / 2));
  for (const auto& entry : entries_) {
    text += formatEntry(entry);
    text += QLatin1Char('\n');
  }
  return text;
}

bool MemoryLog::writeTo(QIODevice& device) const {
  // The lock is released again when toText() returns, so a slow device does not hold up threads
  // that log.
  const QByteArray bytes = toText().toUtf8();
  return device.write(bytes) == bytes.size();
}
