#include "playback/TRadioThread.h"

#include "platform/log/Log.h"
#include "playback/radio/RadioConnection.h"
#include "playback/radio/RadioConnector.h"

TRadioThread::TRadioThread(std::shared_ptr<RadioConnection> connection, RadioConnector& connector)
    : connection_(std::move(connection)), connector_(connector) {
  setObjectName(QStringLiteral("Radio Thread"));
}

// The owner joins it first; a thread still running here would outlive its connector.
TRadioThread::~TRadioThread() { wait(); }

void TRadioThread::run() {
  Log::MethodScope scope(QStringLiteral("TRadioThread"));
  state_.store(kRunning);
  connector_.Connect(*connection_);
  state_.store(kDone);
  Log::message(QStringLiteral("TRadioThread Done"));
}
