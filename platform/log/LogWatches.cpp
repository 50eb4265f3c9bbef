/*
 * Keeps named values in one hash table, built at first use and guarded by its own mutex; the
 * number overload goes through the text one, which takes the lock.
 */
#include "platform/log/LogWatches.h"

#include <QHash>
#include <mutex>

namespace {
struct Watches {
  std::mutex mutex;
  QHash<QString, QString> values;
};

Watches& watches() {
  static Watches instance;
  return instance;
}
}  // namespace

namespace Log {

void watch(const QString& name, const QString& value) {
  Watches& w = watches();
  const std::lock_guard<std::mutex> guard(w.mutex);
  w.values.insert(name, value);
}

void watch(const QString& name, qint64 value) { watch(name, QString::number(value)); }

QString watchValue(const QString& name) {
  Watches& w = watches();
  const std::lock_guard<std::mutex> guard(w.mutex);
  return w.values.value(name);
}

}  // namespace Log
