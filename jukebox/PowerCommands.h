#pragma once
// The computer's shutdown and the sleep timer as the venue's own remote device starts them: no exit
// password is asked.

class PowerCommands {
 public:
  virtual void DoShutdown() = 0;
  virtual void DoSleep() = 0;

 protected:
  ~PowerCommands() = default;
};
