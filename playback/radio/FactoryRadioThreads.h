#pragma once
// The radio thread record of the object factory, as radio mode uses it in the program.

#include "playback/radio/RadioThreadRecord.h"

class FactoryRadioThreads : public RadioThreadRecord {
 public:
  void StartRadioThread(std::shared_ptr<RadioConnection> connection, RadioConnector& connector) override;
  bool HasRadioThread() override;
  void ForgetRadioThread() override;
  void JoinRadioThread() override;
};
