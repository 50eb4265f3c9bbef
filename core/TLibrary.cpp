/*
 * Makes the collator that rows are sorted with, and compares two texts with it as -1, 0 or 1.
 */
#include "core/TLibrary.h"

QCollator MakeRowCollator(Qt::CaseSensitivity sensitivity, const QLocale& locale) {
  const bool plain = locale.language() == QLocale::C;
  QCollator collator(plain ? QLocale(QLocale::English, QLocale::UnitedStates) : locale);
  collator.setCaseSensitivity(sensitivity);
  return collator;
}

int CompareLocaleStr(const QCollator& collator, const QString& a, const QString& b) {
  // Empty texts are settled without the collator: "" against "A" gives -1, "" against "" gives 0.
  if (a.isEmpty() || b.isEmpty()) return a.isEmpty() ? (b.isEmpty() ? 0 : -1) : 1;
  const int c = collator.compare(a, b);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}
