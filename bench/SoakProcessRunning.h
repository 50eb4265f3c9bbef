#pragma once
// Whether a child process still runs. The soak runs no event loop, so QProcess hears of a child's
// end only when asked: this asks without waiting.

#include <QProcess>

inline bool ProcessRunning(QProcess& process) {
  return process.state() != QProcess::NotRunning && !process.waitForFinished(0);
}
