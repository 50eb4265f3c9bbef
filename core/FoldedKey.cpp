#include "core/FoldedKey.h"

namespace {
char16_t folded(char16_t c) { return (c >= u'a' && c <= u'z') ? char16_t(c - (u'a' - u'A')) : c; }
}  // namespace

bool operator==(const FoldedKey& a, const FoldedKey& b) {
  const qsizetype size = a.text_.size();
  if (size != b.text_.size()) return false;
  const QChar* x = a.text_.constData();
  const QChar* y = b.text_.constData();
  for (qsizetype i = 0; i < size; ++i) {
    if (folded(x[i].unicode()) != folded(y[i].unicode())) return false;
  }
  return true;
}

size_t qHash(const FoldedKey& key, size_t seed) {
  // FNV-1a over the folded code units, mixed with the seed.
  size_t hash = 1469598103934665603ull ^ seed;
  for (const QChar c : key.text_) {
    hash ^= folded(c.unicode());
    hash *= 1099511628211ull;
  }
  return hash;
}
