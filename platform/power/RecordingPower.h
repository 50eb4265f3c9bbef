#pragma once
// A power backend that switches nothing off: it records every request as a
// text ("poweroff countdown=30 force=1", "monitor off", "cancel") and logs it,
// with the program the system backend would run, so tests and a check of the
// real binary (QORVANE_POWER=record) see what the player asked for. It can be told to refuse, as a system would.

#include <QStringList>

#include "platform/power/PowerBackend.h"

class RecordingPower : public PowerBackend {
 public:
  bool PowerOff(int countdownSeconds, bool force) override;
  bool MonitorOff() override;
  void Cancel() override;

  const QStringList& Calls() const { return calls_; }
  void ClearCalls() { calls_.clear(); }
  // While refusing, PowerOff and MonitorOff are still recorded but return false.
  void SetRefusing(bool refusing) { refusing_ = refusing; }

 private:
  bool record(const QString& call, const QStringList& systemCommand, bool refusable);

  QStringList calls_;
  bool refusing_ = false;
};
