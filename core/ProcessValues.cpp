#include "core/ProcessValues.h"

QString CommandLineArgs;
QString APPDIR;
QString DATADIR;
int WindowsVersion = 61;
QString ProgramVersion = QStringLiteral(QORVANE_VERSION);
int ProgramVersionNumber = 0;
bool FirstRun = false;
QString restartCmd;
std::atomic<bool> ApplicationClosing{false};
std::atomic<bool> CleanUpStarted{false};
