#pragma once
// The environment a benchmark starts the real player in: offscreen drawing,
// the "No sound" device and a data folder of its own.

#include <QProcessEnvironment>
#include <QString>

inline QProcessEnvironment HeadlessPlayerEnvironment(const QString& dataFolder) {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  environment.insert(QStringLiteral("QORVANE_AUDIO"), QStringLiteral("null"));
  environment.insert(QStringLiteral("QORVANE_DATA_DIR"), dataFolder);
  return environment;
}
