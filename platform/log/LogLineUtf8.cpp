/*
 * Formats a log entry as one UTF-8 line in a buffer the caller owns. Write() carries one output
 * pointer from field to field: each put helper writes there and returns the position after its
 * last byte. The helpers rely on the buffer being large enough, so MaxSize() has to grow with any
 * field added to Write().
 */
#include "platform/log/LogLineUtf8.h"

#include <QString>
#include <cstring>

#include "platform/log/MemoryLog.h"

namespace {
// "yyyy-MM-dd hh:mm:ss.zzz", the thread (twelve hex digits or more), the level
// name and the blanks between them.
constexpr qsizetype kFixedBytes = 23 + 1 + 16 + 1 + 1 + 7 + 1 + 1;

// Fills from the right, so short values get leading zeros: 7 in three places becomes "007".
char* putDigits(char* out, int value, int count) {
  for (int i = count - 1; i >= 0; --i) {
    out[i] = char('0' + value % 10);
    value /= 10;
  }
  return out + count;
}

// The lowest digit comes out first, so the digits are collected in reverse and copied backwards.
// Id 0x1a2b becomes "000000001a2b", and id 0 still yields a digit to pad.
char* putThreadHex(char* out, quint64 id) {
  char reversed[16];
  int count = 0;
  do {
    reversed[count++] = "0123456789abcdef"[id & 0xf];
    id >>= 4;
  } while (id != 0);
  for (int pad = count; pad < 12; ++pad) *out++ = '0';
  while (count > 0) *out++ = reversed[--count];
  return out;
}

// Each text is exactly seven characters long, because Write() copies seven bytes whatever the
// level.
const char* levelText(LogLevel level) {
  switch (level) {
    case LogLevel::Message:
      return "Message";
    case LogLevel::Error:
      return "Error  ";
    case LogLevel::EnterMethod:
      return "Enter  ";
    case LogLevel::LeaveMethod:
      return "Leave  ";
  }
  return "       ";
}

// As QString::toUtf8() encodes, a lone surrogate as '?' included.
char* putUtf8(char* out, const QString& text) {
  const char16_t* unit = reinterpret_cast<const char16_t*>(text.constData());
  const char16_t* const end = unit + text.size();
  while (unit < end) {
    const char32_t c = *unit++;
    if (c < 0x80) {
      *out++ = char(c);
    } else if (c < 0x800) {
      *out++ = char(0xc0 | (c >> 6));
      *out++ = char(0x80 | (c & 0x3f));
    } else if (c < 0xd800 || c > 0xdfff) {
      *out++ = char(0xe0 | (c >> 12));
      *out++ = char(0x80 | ((c >> 6) & 0x3f));
      *out++ = char(0x80 | (c & 0x3f));
    } else if (c < 0xdc00 && unit < end && *unit >= 0xdc00 && *unit <= 0xdfff) {
      // U+1F600 arrives as 0xD83D 0xDE00: 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
      const char32_t point = 0x10000 + ((c - 0xd800) << 10) + (*unit++ - 0xdc00);
      *out++ = char(0xf0 | (point >> 18));
      *out++ = char(0x80 | ((point >> 12) & 0x3f));
      *out++ = char(0x80 | ((point >> 6) & 0x3f));
      *out++ = char(0x80 | (point & 0x3f));
    } else {
      *out++ = '?';
    }
  }
  return out;
}
}  // namespace

// Three bytes for each UTF-16 unit are enough: a single unit takes at most three, and a surrogate
// pair takes four for its two units. Ten units in all give 51 + 30 = 81 bytes.
qsizetype LogLineUtf8::MaxSize(const LogEntry& entry) {
  return kFixedBytes + 3 * (entry.session.size() + entry.text.size());
}

qsizetype LogLineUtf8::Write(const LogEntry& entry, char* out) {
  char* const start = out;
  const QDate date = entry.time.date();
  const QTime time = entry.time.time();
  out = putDigits(out, date.year(), 4);
  *out++ = '-';
  out = putDigits(out, date.month(), 2);
  *out++ = '-';
  out = putDigits(out, date.day(), 2);
  *out++ = ' ';
  out = putDigits(out, time.hour(), 2);
  *out++ = ':';
  out = putDigits(out, time.minute(), 2);
  *out++ = ':';
  out = putDigits(out, time.second(), 2);
  *out++ = '.';
  out = putDigits(out, time.msec(), 3);
  *out++ = ' ';
  out = putThreadHex(out, entry.threadId);
  *out++ = ' ';
  out = putUtf8(out, entry.session);
  *out++ = ' ';
  std::memcpy(out, levelText(entry.level), 7);
  out += 7;
  *out++ = ' ';
  out = putUtf8(out, entry.text);
  *out++ = '\n';
  return out - start;
}
