/*
 * Defines the process-wide values with their state before start-up fills them in, and turns a
 * version text into one comparable number.
 */
#include "core/ProcessValues.h"

#include <QStringList>

QString CommandLineArgs;
QString APPDIR;
QString DATADIR;
int WindowsVersion = 61;
QString ProgramVersion = QStringLiteral(QORVANE_VERSION);
int ProgramVersionNumber = 0;
bool FirstRun = false;
QString restartCmd;
std::atomic<bool> ApplicationClosing{false};

bool RunsWindowedByCommandLine() { return CommandLineArgs.contains(QStringLiteral("windowed")); }

QString CompiledProgramVersion() { return QStringLiteral(QORVANE_VERSION); }

int VersionNumberOf(const QString& version) {
  const QStringList parts = version.trimmed().split(QLatin1Char('.'));
  if (parts.size() != 4) return 0;
  static constexpr int kWeights[4] = {1000, 100, 10, 1};
  int number = 0;
  for (int i = 0; i < 4; ++i) {
    bool ok = false;
    const int part = parts[i].toInt(&ok);
    if (!ok || part < 0) return 0;
    number += part * kWeights[i];
  }
  return number;
}
