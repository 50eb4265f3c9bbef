#include "core/FoldedKey.h"

#include <cstdint>

namespace {
char16_t folded(char16_t c) { return (c >= u'a' && c <= u'z') ? char16_t(c - (u'a' - u'A')) : c; }
}  // namespace

bool FoldedKey::SameText(QStringView a, QStringView b) {
  const qsizetype size = a.size();
  if (size != b.size()) return false;
  const QChar* x = a.data();
  const QChar* y = b.data();
  if (x == y) return true;
  for (qsizetype i = 0; i < size; ++i) {
    if (folded(x[i].unicode()) != folded(y[i].unicode())) return false;
  }
  return true;
}

size_t FoldedKey::FoldedHash(QStringView text) {
  // FNV-1a over the folded code units.
  size_t hash = kEmptyHash;
  for (const QChar c : text) {
    hash ^= folded(c.unicode());
    hash *= 1099511628211ull;
  }
  return hash;
}

size_t qHash(const FoldedKey& key, size_t seed) {
  // The seed mixed into the made hash, spreading every bit over the low ones
  // the table picks its place by.
  std::uint64_t hash = std::uint64_t(key.hash_ ^ seed);
  hash ^= hash >> 33;
  hash *= 0xff51afd7ed558ccdull;
  hash ^= hash >> 33;
  hash *= 0xc4ceb9fe1a85ec53ull;
  hash ^= hash >> 33;
  return size_t(hash);
}
