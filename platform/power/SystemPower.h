#pragma once
// The power backend of the running system: systemctl powers off, xset switches
// an X11 monitor off. The countdown before a power-off is the player's own, so
// closing the player (Cancel) drops it. GUI thread only; each outside program
// gets a few seconds to answer.

#include <QString>
#include <QStringList>
#include <QTimer>

#include "platform/power/PowerBackend.h"

class SystemPower : public PowerBackend {
 public:
  SystemPower();
  ~SystemPower() override;
  SystemPower(const SystemPower&) = delete;
  SystemPower& operator=(const SystemPower&) = delete;

  bool PowerOff(int countdownSeconds, bool force) override;
  bool MonitorOff() override;
  void Cancel() override;
  bool CountdownPending() const { return countdown_.isActive(); }

  // The outside programs with their arguments, program first.
  static QStringList PowerOffCommand(bool force);
  static QStringList MonitorOffCommand();

 protected:
  // Runs one outside program with its arguments (never through a shell);
  // false, logged with the exit code and error output, when it failed.
  // Virtual so a test records the calls instead.
  virtual bool run(const QString& program, const QStringList& arguments);

 private:
  bool powerOffNow(bool force);

  QTimer countdown_;
  // The force of the request the countdown runs for.
  bool pendingForce_ = false;
};
