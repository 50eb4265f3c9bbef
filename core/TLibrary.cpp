#include "core/TLibrary.h"

QCollator MakeRowCollator(Qt::CaseSensitivity sensitivity, const QLocale& locale) {
  const bool plain = locale.language() == QLocale::C;
  QCollator collator(plain ? QLocale(QLocale::English, QLocale::UnitedStates) : locale);
  collator.setCaseSensitivity(sensitivity);
  return collator;
}

int CompareLocaleStr(const QCollator& collator, const QString& a, const QString& b) {
  if (a.isEmpty() || b.isEmpty()) return a.isEmpty() ? (b.isEmpty() ? 0 : -1) : 1;
  const int c = collator.compare(a, b);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

RowSortKey::RowSortKey(const QCollator& collator, const QString& text) {
  if (!text.isEmpty()) key_.emplace(collator.sortKey(text));
}

int RowSortKey::Compare(const RowSortKey& other) const {
  // An empty text sorts before any other.
  if (!key_ || !other.key_) return !key_ ? (!other.key_ ? 0 : -1) : 1;
  const int c = key_->compare(*other.key_);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}
