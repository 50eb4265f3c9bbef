/*
 * Compares strings three ways, ignoring ASCII case or exactly, and logs refused list operations
 * with the text concerned.
 */
#include "core/TStringListEx.h"

#include "platform/log/Log.h"

namespace {

// Folding to upper case sorts letters before "_"; letters beyond a-z, such as "ä" and "Ä", stay
// distinct.
char16_t foldAsciiLetter(char16_t c) { return (c >= u'a' && c <= u'z') ? char16_t(c - (u'a' - u'A')) : c; }

}  // namespace

int CompareText(const QString& a, const QString& b) {
  const qsizetype common = std::min(a.size(), b.size());
  const QChar* pa = a.constData();
  const QChar* pb = b.constData();
  for (qsizetype i = 0; i < common; ++i) {
    const char16_t ca = foldAsciiLetter(pa[i].unicode());
    const char16_t cb = foldAsciiLetter(pb[i].unicode());
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  // When the common part is equal, the shorter text comes first: "ab" against "ABC" gives -1.
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

int CompareStr(const QString& a, const QString& b) {
  const int c = QString::compare(a, b, Qt::CaseSensitive);
  // QString::compare promises only a sign, so the result is narrowed to -1, 0 or 1.
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

void LogDuplicateRefused(const QString& text) {
  Log::error(QStringLiteral("TStringListEx: String list does not allow duplicates <%1>").arg(text));
}

void LogInsertIntoSortedRefused(const QString& text) {
  Log::error(QStringLiteral("TStringListEx: Operation not allowed on sorted list <%1>").arg(text));
}
