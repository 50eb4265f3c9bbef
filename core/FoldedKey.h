#pragma once
// A key text compared and hashed with the letters a-z folded to A-Z and every
// other character as it is (as CompareText compares). It holds the text it
// was given, implicitly shared, so keying a row by its name costs no copy.

#include <QHash>
#include <QString>

class FoldedKey {
 public:
  FoldedKey() = default;
  explicit FoldedKey(QString text) : text_(std::move(text)) {}

  const QString& Text() const { return text_; }

  friend bool operator==(const FoldedKey& a, const FoldedKey& b);
  friend size_t qHash(const FoldedKey& key, size_t seed);

 private:
  QString text_;
};
