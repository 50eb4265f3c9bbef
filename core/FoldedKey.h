#pragma once
// A key text compared and hashed with the letters a-z folded to A-Z and every
// other character as it is (as CompareText compares). It holds the text it
// was given, implicitly shared, so keying a row by its name costs no copy.
//
// The folded hash is made once, with the key: a table probe then tells most
// other keys apart by it without reading their texts (each a cache miss in a
// table of a library's rows), and a table that grows hashes nothing again.

#include <QHash>
#include <QString>
#include <QStringView>

class FoldedKey {
 public:
  FoldedKey() = default;
  explicit FoldedKey(QString text) : text_(std::move(text)), hash_(FoldedHash(text_)) {}

  const QString& Text() const { return text_; }

  // Whether two texts are the same key, without making keys of them.
  static bool SameText(QStringView a, QStringView b);

  friend bool operator==(const FoldedKey& a, const FoldedKey& b) {
    return a.hash_ == b.hash_ && SameText(a.text_, b.text_);
  }
  friend size_t qHash(const FoldedKey& key, size_t seed);

 private:
  static constexpr size_t kEmptyHash = 1469598103934665603ull;  // FNV-1a's offset basis
  static size_t FoldedHash(QStringView text);

  QString text_;
  size_t hash_ = kEmptyHash;
};
