#pragma once
// Text put together in a buffer the caller owns, with no allocation and no call
// a signal handler may not make: the crash report's lines and file names.
// What does not fit is cut; the text always ends with a zero.

#include <cstddef>
#include <cstdint>

class CrashText {
 public:
  // capacity counts the terminating zero.
  CrashText(char* buffer, std::size_t capacity);

  CrashText& add(const char* text);
  CrashText& add(const char* bytes, std::size_t size);
  CrashText& addDecimal(std::int64_t value, int minDigits = 1);
  CrashText& addHex(std::uint64_t value, int minDigits = 1);
  // Drops the last byte when it is c.
  void chop(char c);
  void clear();

  const char* data() const { return buffer_; }
  std::size_t size() const { return size_; }

 private:
  char* buffer_;
  std::size_t capacity_;
  std::size_t size_ = 0;
};
