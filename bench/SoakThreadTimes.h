#pragma once
// CPU time of each of a process's threads from /proc, to say which threads used the CPU between
// two readings.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QString>
#include <algorithm>
#include <vector>

namespace SoakThreadTimes {

// Thread id -> (name, CPU seconds).
using Reading = QMap<QString, std::pair<QByteArray, double>>;

inline Reading Read(int pid) {
  Reading reading;
  const QString tasks = QStringLiteral("/proc/%1/task").arg(pid);
  const long ticks = 100;  // USER_HZ on Linux
  for (const QString& tid : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    QFile comm(tasks + QLatin1Char('/') + tid + QStringLiteral("/comm"));
    QFile stat(tasks + QLatin1Char('/') + tid + QStringLiteral("/stat"));
    if (!comm.open(QIODevice::ReadOnly) || !stat.open(QIODevice::ReadOnly)) continue;
    const QByteArray line = stat.read(4096);
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13) continue;
    reading[tid] = {comm.read(64).trimmed(),
                    double(fields[11].toLongLong() + fields[12].toLongLong()) / ticks};
  }
  return reading;
}

// The threads that used the most CPU between the readings, as "name 1.23 %" over seconds.
inline QByteArray Busiest(const Reading& from, const Reading& to, double seconds, int count) {
  std::vector<std::pair<double, QByteArray>> used;
  for (auto it = to.begin(); it != to.end(); ++it) {
    const double before = from.contains(it.key()) ? from[it.key()].second : 0.0;
    if (it.value().second > before) used.push_back({it.value().second - before, it.value().first});
  }
  std::sort(used.begin(), used.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  QByteArray text;
  for (int i = 0; i < int(used.size()) && i < count; ++i)
    text += (i ? ", " : "") + used[size_t(i)].second + ' ' +
            QByteArray::number(100.0 * used[size_t(i)].first / std::max(1e-9, seconds), 'f', 2) + " %";
  return text.isEmpty() ? QByteArray("none") : text;
}

}  // namespace SoakThreadTimes
