#include "core/TLibrary.h"

QString FoldKey(const QString& key) {
  QString folded = key;
  char16_t* data = reinterpret_cast<char16_t*>(folded.data());
  for (qsizetype i = 0; i < folded.size(); ++i) {
    if (data[i] >= u'a' && data[i] <= u'z') data[i] = char16_t(data[i] - (u'a' - u'A'));
  }
  return folded;
}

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
