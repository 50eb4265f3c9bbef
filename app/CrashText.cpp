/*
 * Appends text and numbers to a fixed buffer, byte by byte. Every append ends in add(bytes, size),
 * which keeps size_ below the capacity and the zero behind the last byte, so data() can be used as
 * a C string after each call. A capacity of zero leaves the buffer untouched.
 */
#include "app/CrashText.h"

CrashText::CrashText(char* buffer, std::size_t capacity) : buffer_(buffer), capacity_(capacity) {
  if (capacity_ > 0) buffer_[0] = '\0';
}

CrashText& CrashText::add(const char* bytes, std::size_t size) {
  if (capacity_ == 0) return *this;
  // The + 1 reserves the zero's byte: a capacity of 8 takes 7 characters.
  for (std::size_t i = 0; i < size && size_ + 1 < capacity_; ++i) buffer_[size_++] = bytes[i];
  buffer_[size_] = '\0';
  return *this;
}

CrashText& CrashText::add(const char* text) {
  std::size_t size = 0;
  while (text[size] != '\0') ++size;
  return add(text, size);
}

CrashText& CrashText::addDecimal(std::int64_t value, int minDigits) {
  char reversed[24];
  int count = 0;
  // Negated digit by digit, so the smallest value needs no special case.
  const bool negative = value < 0;
  do {
    // The remainder takes the sign of the value: -42 gives -2, then -4, stored as 2 and 4 and
    // written out backwards behind the minus sign.
    const int digit = int(value % 10);
    reversed[count++] = char('0' + (negative ? -digit : digit));
    value /= 10;
  } while (value != 0);
  while (count < minDigits && count < int(sizeof reversed)) reversed[count++] = '0';
  if (negative) add("-", 1);
  while (count > 0) add(&reversed[--count], 1);
  return *this;
}

CrashText& CrashText::addHex(std::uint64_t value, int minDigits) {
  // Sixteen digits are enough for any 64-bit value, and a larger minDigits is held to that.
  char reversed[16];
  int count = 0;
  do {
    reversed[count++] = "0123456789abcdef"[value & 0xf];
    value >>= 4;
  } while (value != 0);
  while (count < minDigits && count < int(sizeof reversed)) reversed[count++] = '0';
  while (count > 0) add(&reversed[--count], 1);
  return *this;
}

void CrashText::chop(char c) {
  if (size_ > 0 && buffer_[size_ - 1] == c) buffer_[--size_] = '\0';
}

void CrashText::clear() {
  size_ = 0;
  if (capacity_ > 0) buffer_[0] = '\0';
}
