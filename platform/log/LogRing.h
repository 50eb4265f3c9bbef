#pragma once
// The log's lines exactly as the log file shows them (UTF-8, line ending
// included), kept in a ring allocated once. A crash handler appends its own
// line and writes the ring to a file with neither a lock nor an allocation,
// even while another thread is half-way through adding a line. The oldest
// lines make room for new ones, always whole.

#include <QByteArray>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

class LogRing {
 public:
  explicit LogRing(std::size_t capacityBytes);
  ~LogRing();
  LogRing(const LogRing&) = delete;
  LogRing& operator=(const LogRing&) = delete;

  std::size_t capacity() const { return capacity_; }

  // Adds one line. Callers take turns (the memory log calls it under its
  // lock). A line longer than the whole ring is left out, and so is every
  // line once the crash handler has added the last one.
  void append(const char* bytes, std::size_t size);
  // Empties the ring; called under the same lock as append.
  void clear();
  // The lines held, oldest first.
  QByteArray text() const;

  // For a signal handler: closes the ring to other lines and adds this one,
  // cut at the ring's size. A line another thread was adding meanwhile is
  // left out. Async-signal-safe; takes no lock and allocates nothing.
  void appendLast(const char* bytes, std::size_t size);
  // Writes the lines held to the descriptor, oldest first (with the last
  // line of appendLast). Async-signal-safe. False when a write failed.
  bool writeTo(int fd) const;

 private:
  // A byte position counts every byte ever added; modulo the capacity it is
  // an offset into bytes_.
  struct Range {
    std::uint64_t begin = 0;
    std::uint64_t end = 0;
  };
  // What a reader takes: the whole lines that were published, then the last line.
  struct Snapshot {
    Range lines;
    Range last;
  };

  void copyIn(std::uint64_t position, const char* bytes, std::size_t size);
  Snapshot snapshot() const;
  std::uint64_t firstLineFrom(std::uint64_t lowest, std::uint64_t end) const;
  template <typename Sink>
  bool forEachPiece(const Range& range, Sink&& sink) const;

  const std::size_t capacity_;
  // The start of each line held, by line number modulo its size: enough for
  // a ring full of the shortest lines the log writes.
  const std::size_t lineSlots_;
  std::unique_ptr<char[]> bytes_;
  std::unique_ptr<std::uint64_t[]> lineStarts_;

  std::atomic<std::uint64_t> reserved_{0};   // bytes claimed by a writer
  std::atomic<std::uint64_t> published_{0};  // bytes of whole lines
  std::atomic<std::uint64_t> oldestLine_{0};
  std::atomic<std::uint64_t> nextLine_{0};
  std::atomic<bool> closed_{false};
  // Set once by appendLast, before hasLast_.
  std::uint64_t lastBegin_ = 0;
  std::uint64_t lastEnd_ = 0;
  std::uint64_t publishedBeforeLast_ = 0;
  std::atomic<bool> hasLast_{false};
};
