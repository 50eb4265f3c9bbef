#pragma once
// Reading a started player's log for benchmarks: when a line was logged, and
// the median of a run's figures.

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <algorithm>
#include <vector>

// The log's time stamp of the first line holding text, or an invalid time.
inline QDateTime LoggedAt(const QByteArray& log, const QByteArray& text) {
  for (const QByteArray& line : log.split('\n')) {
    if (line.contains(text))
      return QDateTime::fromString(QString::fromLatin1(line.left(23)), QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
  }
  return {};
}

inline double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}
