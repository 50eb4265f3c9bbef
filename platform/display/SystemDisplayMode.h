#pragma once
// The display-mode backend of the running system: xrandr switches an output of
// an X server. Other displays (Wayland, the off-screen platform) are left as
// they are, with a log line. GUI thread only; xrandr gets a few seconds to answer.

#include <QString>
#include <QStringList>

#include "platform/display/DisplayModeBackend.h"

class SystemDisplayMode : public DisplayModeBackend {
 public:
  // An outside program that has not answered by then is taken as failed.
  static constexpr int kProgramTimeoutMs = 5000;

  explicit SystemDisplayMode(int programTimeoutMs = kProgramTimeoutMs);

  bool ApplyMode(const QString& outputName, int width, int height, double refreshRate) override;

  // The outside program with its arguments, program first.
  static QStringList ModeCommand(const QString& outputName, int width, int height, double refreshRate);

 protected:
  // Runs one outside program with its arguments (never through a shell);
  // false, logged with the exit code and error output, when it failed or did
  // not finish in time. Virtual so a test records the calls instead.
  virtual bool run(const QString& program, const QStringList& arguments);

 private:
  int programTimeoutMs_;
};
