#include "core/TagTextNeedle.h"

#include <cstring>

namespace {

bool isAscii(QByteArrayView bytes) {
  const char* data = bytes.data();
  const qsizetype size = bytes.size();
  qsizetype i = 0;
  // Eight bytes at a time: a text of ASCII has no top bit set anywhere.
  quint64 high = 0;
  for (; i + 8 <= size; i += 8) {
    quint64 word;
    std::memcpy(&word, data + i, sizeof word);
    high |= word;
  }
  for (; i < size; ++i) high |= quint64(static_cast<unsigned char>(data[i]));
  return (high & 0x8080808080808080ULL) == 0;
}

// ASCII upper-case letters to lower case, every other byte as it is. For
// ASCII this is exactly the case folding QString compares with.
inline unsigned char lowered(unsigned char c) { return unsigned(c - 'A') < 26u ? c | 0x20 : c; }

}  // namespace

TagTextNeedle::TagTextNeedle(const QString& text) : text_(text) {
  if (text.isEmpty()) return;
  for (const QChar c : text) {
    if (c.unicode() >= 0x80) return;
  }
  asciiLower_ = text.toLatin1();
  for (char& c : asciiLower_) c = char(lowered(static_cast<unsigned char>(c)));
}

bool TagTextNeedle::FoundIn(QByteArrayView utf8) const {
  if (const std::optional<bool> answer = QuickAnswer(utf8)) return *answer;
  return QString::fromUtf8(utf8).contains(text_, Qt::CaseInsensitive);
}

std::optional<bool> TagTextNeedle::QuickAnswer(QByteArrayView utf8) const {
  if (asciiLower_.isEmpty() || !isAscii(utf8)) return std::nullopt;
  return FoundInAscii(utf8);
}

bool TagTextNeedle::FoundInAscii(QByteArrayView ascii) const {
  const auto* hay = reinterpret_cast<const unsigned char*>(ascii.data());
  const auto* needle = reinterpret_cast<const unsigned char*>(asciiLower_.constData());
  const qsizetype needleSize = asciiLower_.size();
  const qsizetype last = ascii.size() - needleSize;
  const unsigned char first = needle[0];
  for (qsizetype i = 0; i <= last; ++i) {
    if (lowered(hay[i]) != first) continue;
    qsizetype j = 1;
    while (j < needleSize && lowered(hay[i + j]) == needle[j]) ++j;
    if (j == needleSize) return true;
  }
  return false;
}
