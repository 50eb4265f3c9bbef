#include "platform/log/LogRing.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/log/WholeWrite.h"

namespace {
// The log's shortest line (time, thread, level and blanks, no text) is 47
// bytes; one slot per 32 bytes leaves room for any line the log writes.
constexpr std::size_t kBytesPerLineSlot = 32;

}  // namespace

LogRing::LogRing(std::size_t capacityBytes)
    : capacity_(capacityBytes > 0 ? capacityBytes : 1),
      lineSlots_(capacity_ / kBytesPerLineSlot + 2),
      bytes_(new char[capacity_]),
      lineStarts_(new std::uint64_t[lineSlots_]) {}

LogRing::~LogRing() = default;

void LogRing::copyIn(std::uint64_t position, const char* bytes, std::size_t size) {
  const std::size_t offset = std::size_t(position % capacity_);
  const std::size_t first = std::min(size, capacity_ - offset);
  std::memcpy(bytes_.get() + offset, bytes, first);
  std::memcpy(bytes_.get(), bytes + first, size - first);
}

void LogRing::append(const char* bytes, std::size_t size) {
  if (size == 0 || size > capacity_ || closed_.load(std::memory_order_acquire)) return;
  std::uint64_t begin = reserved_.load(std::memory_order_relaxed);
  // Fails only when the crash handler claimed the ring meanwhile.
  if (!reserved_.compare_exchange_strong(begin, begin + size, std::memory_order_acq_rel)) return;
  const std::uint64_t end = begin + size;
  // Lines the new one overwrites go first, and the oldest one when every slot is taken.
  const std::uint64_t next = nextLine_.load(std::memory_order_relaxed);
  std::uint64_t oldest = oldestLine_.load(std::memory_order_relaxed);
  while (oldest < next &&
         (lineStarts_[oldest % lineSlots_] + capacity_ < end || next - oldest >= lineSlots_)) {
    ++oldest;
  }
  oldestLine_.store(oldest, std::memory_order_release);
  copyIn(begin, bytes, size);
  lineStarts_[next % lineSlots_] = begin;
  nextLine_.store(next + 1, std::memory_order_release);
  published_.store(end, std::memory_order_release);
}

void LogRing::clear() {
  reserved_.store(0);
  published_.store(0);
  oldestLine_.store(0);
  nextLine_.store(0);
  hasLast_.store(false);
  closed_.store(false);
}

void LogRing::appendLast(const char* bytes, std::size_t size) {
  closed_.store(true);
  size = std::min(size, capacity_);
  std::uint64_t begin = reserved_.load();
  while (!reserved_.compare_exchange_weak(begin, begin + size)) {
  }
  // Lines published from here on, or by a writer that claimed bytes before
  // this line, are not trusted: that writer may be the thread that crashed.
  publishedBeforeLast_ = published_.load(std::memory_order_acquire);
  copyIn(begin, bytes, size);
  lastBegin_ = begin;
  lastEnd_ = begin + size;
  hasLast_.store(true, std::memory_order_release);
}

std::uint64_t LogRing::firstLineFrom(std::uint64_t lowest, std::uint64_t end) const {
  const std::uint64_t next = nextLine_.load(std::memory_order_acquire);
  for (std::uint64_t line = oldestLine_.load(std::memory_order_acquire); line < next; ++line) {
    const std::uint64_t start = lineStarts_[line % lineSlots_];
    if (start >= lowest && start < end) return start;
  }
  return end;
}

LogRing::Snapshot LogRing::snapshot() const {
  Snapshot snapshot;
  std::uint64_t end = published_.load(std::memory_order_acquire);
  std::uint64_t newest = end;
  if (hasLast_.load(std::memory_order_acquire)) {
    end = publishedBeforeLast_;
    newest = lastEnd_;
    snapshot.last = {lastBegin_, lastEnd_};
  }
  // Every byte from here on is still in the ring, whatever was written after.
  const std::uint64_t lowest = newest > capacity_ ? newest - capacity_ : 0;
  snapshot.lines = {firstLineFrom(lowest, end), end};
  return snapshot;
}

template <typename Sink>
bool LogRing::forEachPiece(const Range& range, Sink&& sink) const {
  if (range.end <= range.begin) return true;
  const std::size_t size = std::size_t(range.end - range.begin);
  const std::size_t offset = std::size_t(range.begin % capacity_);
  const std::size_t first = std::min(size, capacity_ - offset);
  if (!sink(bytes_.get() + offset, first)) return false;
  return first == size || sink(bytes_.get(), size - first);
}

QByteArray LogRing::text() const {
  const Snapshot taken = snapshot();
  QByteArray text;
  auto add = [&text](const char* bytes, std::size_t size) {
    text.append(bytes, qsizetype(size));
    return true;
  };
  forEachPiece(taken.lines, add);
  forEachPiece(taken.last, add);
  return text;
}

bool LogRing::writeTo(int fd) const {
  const Snapshot taken = snapshot();
  auto write = [fd](const char* bytes, std::size_t size) { return WriteWhole(fd, bytes, size); };
  return forEachPiece(taken.lines, write) && forEachPiece(taken.last, write);
}
