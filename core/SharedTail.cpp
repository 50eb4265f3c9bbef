#include "core/SharedTail.h"

#include <QStringView>

QString SharedTail(const QString& whole, const QString& tail) {
  const qsizetype offset = whole.size() - tail.size();
  if (tail.isEmpty() || offset < 0 || QStringView(whole).sliced(offset) != QStringView(tail)) return tail;
  QString::DataPointer shared = whole.data_ptr();  // one more reference to whole's characters
  // A literal or a text over raw data has no block to share (nor always a null after its end).
  if (shared.d_ptr() == nullptr) return tail;
  shared.setBegin(shared.data() + offset);
  shared.size = tail.size();
  return QString(std::move(shared));
}
