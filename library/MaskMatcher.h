#pragma once
// Which mask ("*.mp3") a file name matches, ignoring the letter case of its
// extension; asked for every file of a walk, so it allocates nothing, and
// safe to ask from several threads at once.

#include <QHash>
#include <QStringList>
#include <QStringView>

class MaskMatcher {
 public:
  explicit MaskMatcher(const QStringList& masks) {
    for (int i = 0; i < masks.size(); ++i) {
      const QString& mask = masks.at(i);
      if (!mask.startsWith(QLatin1String("*."))) continue;
      const quint64 key = keyOf(QStringView(mask).mid(2));
      if (key != 0 && !keys_.contains(key)) keys_.insert(key, i);
    }
  }
  // The index of the first mask name matches; -1 for none.
  int operator()(QStringView name) const {
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot < 0) return -1;
    const quint64 key = keyOf(name.mid(dot + 1));
    return key == 0 ? -1 : keys_.value(key, -1);
  }

 private:
  // An extension of up to eight ASCII characters, folded to lower case and
  // packed into a number; 0 for any other (no mask names one).
  static quint64 keyOf(QStringView extension) {
    if (extension.isEmpty() || extension.size() > 8) return 0;
    quint64 key = 0;
    for (const QChar c : extension) {
      const char16_t u = c.unicode();
      if (u == 0 || u > 0x7F) return 0;
      key = key << 8 | quint64(u >= 'A' && u <= 'Z' ? u + ('a' - 'A') : u);
    }
    return key;
  }

  QHash<quint64, int> keys_;
};
