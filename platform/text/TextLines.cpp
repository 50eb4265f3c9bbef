/*
 * One template scan serves raw bytes and UTF-16 text alike, with code() bringing both element
 * types to char16_t. The split functions repeat that scan from each line's next until the text is
 * used up.
 */
#include "platform/text/TextLines.h"

namespace TextLines {

namespace {

// Goes through unsigned char, or a byte above 0x7F would widen with its sign where char is signed.
char16_t code(char c) { return char16_t(static_cast<unsigned char>(c)); }
char16_t code(QChar c) { return c.unicode(); }

// From 0, "a\r\nb" gives 1 and next 3. With no end found, next is size + 1, so callers must test
// the range before using it.
template <typename View>
qsizetype endOf(View text, qsizetype from, qsizetype* next) {
  qsizetype at = from;
  const qsizetype size = text.size();
  while (at < size && code(text[at]) != u'\n' && code(text[at]) != u'\r') ++at;
  *next = at + ((at + 1 < size && code(text[at]) == u'\r' && code(text[at + 1]) == u'\n') ? 2 : 1);
  return at;
}

template <typename View>
QList<View> splitView(View text) {
  QList<View> lines;
  qsizetype next = 0;
  for (qsizetype start = 0; start < text.size(); start = next) {
    const qsizetype end = endOf(text, start, &next);
    lines.append(text.sliced(start, end - start));
  }
  return lines;
}

}  // namespace

qsizetype lineEnd(QByteArrayView bytes, qsizetype from, qsizetype* next) { return endOf(bytes, from, next); }

qsizetype lineEnd(QStringView text, qsizetype from, qsizetype* next) { return endOf(text, from, next); }

QList<QByteArrayView> split(QByteArrayView bytes) { return splitView(bytes); }

QList<QStringView> split(QStringView text) { return splitView(text); }

}  // namespace TextLines
