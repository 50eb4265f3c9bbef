#pragma once
// Named values that the log keeps beside its lines ("watches"): counters a
// developer reads at run time, such as the number of cached covers. Each name
// holds its latest value; safe to call from any thread.

#include <QString>

namespace Log {

void watch(const QString& name, const QString& value);
void watch(const QString& name, qint64 value);
// The latest value published under name; empty when none was.
QString watchValue(const QString& name);

}  // namespace Log
