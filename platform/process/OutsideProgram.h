#pragma once
// Runs one outside program of the system (systemctl, xset, xrandr) with its
// arguments, never through a shell, and waits for it a bounded time. GUI
// thread only: the wait is short and the programs answer at once.

#include <QString>
#include <QStringList>

// False, logged under logPrefix ("Power", "Display") with the exit code and
// error output, when the program could not start, failed or did not finish
// within timeoutMs (it is then killed).
bool RunOutsideProgram(const QString& logPrefix, const QString& program, const QStringList& arguments,
                       int timeoutMs);
