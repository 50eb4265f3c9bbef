/*
 * Turns names into their display form in two steps: capitalise or trim, then move a leading "the "
 * to the end. The same rules are written twice, for QString and for raw UTF-8, and must be changed
 * together. One shared flag holds the capitalisation choice for callers that do not pass their
 * own.
 */
#include "core/DisplayNames.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#include "core/OptionCaptions.h"
#include "core/OptionFlags.h"

namespace {
// Relaxed order is enough: the flag stands alone and no other data is published through it.
std::atomic<bool> firstLetterToUppercase{false};
}  // namespace

namespace {

bool isAsciiLower(QChar c) { return c.unicode() >= u'a' && c.unicode() <= u'z'; }

// Blanks and control characters, as a trim of the player's texts removes them.
bool isBlankOrControl(QChar c) { return c.unicode() <= u' '; }

QString trimBlanks(const QString& text) {
  qsizetype first = 0;
  // For empty text last is -1: neither loop runs and mid(0, 0) gives an empty result.
  qsizetype last = text.size() - 1;
  while (first <= last && isBlankOrControl(text.at(first))) ++first;
  while (last >= first && isBlankOrControl(text.at(last))) --last;
  return text.mid(first, last - first + 1);
}

QString moveLeadingThe(const QString& text) {
  if (QStringView(text).left(4).compare(u"the ", Qt::CaseInsensitive) == 0) {
    return text.mid(4) + QStringLiteral(", The");
  }
  return text;
}

bool startsWithThe(QByteArrayView text) {
  return text.size() >= 4 && (text[0] | 0x20) == 't' && (text[1] | 0x20) == 'h' && (text[2] | 0x20) == 'e' &&
         text[3] == ' ';
}

}  // namespace

bool ReadFirstLetterToUppercaseOption() {
  const bool on = OptionFlags::isPropertyOn(OptionCaption::kSetFirstLetterOnAllWordsToUppercase);
  SetFirstLetterToUppercase(on);
  return on;
}

void SetFirstLetterToUppercase(bool on) { firstLetterToUppercase.store(on, std::memory_order_relaxed); }

bool FirstLetterToUppercase() { return firstLetterToUppercase.load(std::memory_order_relaxed); }

QString FormatDisplayName(const QString& text) {
  return FormatDisplayName(text, FirstLetterToUppercase());
}

QString FormatDisplayName(const QString& text, bool firstLetterToUppercase) {
  if (!firstLetterToUppercase) return moveLeadingThe(trimBlanks(text));

  QString result = text;
  if (!result.isEmpty() && isAsciiLower(result.at(0))) result[0] = result.at(0).toUpper();
  for (qsizetype i = 0; i + 1 < result.size(); ++i) {
    const QChar c = result.at(i);
    if ((c == u' ' || c == u'(') && isAsciiLower(result.at(i + 1))) {
      result[i + 1] = result.at(i + 1).toUpper();
      // The letter just raised is neither blank nor "(", so it need not be looked at as a
      // separator.
      ++i;
    }
  }
  return moveLeadingThe(result);
}

qsizetype FormatDisplayNameUtf8(QByteArrayView text, bool firstLetterToUppercase, char* out) {
  const auto lower = [](char c) { return c >= 'a' && c <= 'z'; };
  if (!firstLetterToUppercase) {
    // Blanks and control characters are the bytes up to ' '.
    qsizetype first = 0;
    // The casts below matter where char is signed: UTF-8 bytes from 0x80 up would be negative
    // there and be trimmed as blanks.
    qsizetype end = text.size();
    while (first < end && static_cast<unsigned char>(text[first]) <= ' ') ++first;
    while (end > first && static_cast<unsigned char>(text[end - 1]) <= ' ') --end;
    text = text.sliced(first, end - first);
  }
  qsizetype size = text.size();
  std::copy(text.begin(), text.end(), out);
  if (firstLetterToUppercase) {
    if (size > 0 && lower(out[0])) out[0] = char(out[0] - 32);
    for (qsizetype i = 0; i + 1 < size; ++i) {
      if ((out[i] == ' ' || out[i] == '(') && lower(out[i + 1])) {
        out[i + 1] = char(out[i + 1] - 32);
        ++i;
      }
    }
  }
  if (startsWithThe(QByteArrayView(out, size))) {
    // Four bytes go and five come, hence the spare byte in out. "The Lamps" (9 bytes): "Lamps"
    // moves to the front, ", The" is written from offset 5, and the size becomes 10. The ranges
    // may overlap, so memmove is needed.
    std::memmove(out, out + 4, size_t(size - 4));
    std::memcpy(out + size - 4, ", The", 5);
    ++size;
  }
  return size;
}
