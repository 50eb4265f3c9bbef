/*
 * Passes radio thread requests to the object factory; a start wraps the shared connection and the
 * connector in a new TRadioThread, which the factory then owns.
 */
#include "playback/radio/FactoryRadioThreads.h"

#include "core/TQuivFactory.h"
#include "playback/TRadioThread.h"

void FactoryRadioThreads::StartRadioThread(std::shared_ptr<RadioConnection> connection, RadioConnector& connector) {
  GetFactory()->StartRadioThread(std::make_unique<TRadioThread>(std::move(connection), connector));
}

bool FactoryRadioThreads::HasRadioThread() { return GetFactory()->HasRadioThread(); }

void FactoryRadioThreads::ForgetRadioThread() { GetFactory()->ForgetRadioThread(); }

void FactoryRadioThreads::JoinRadioThread() { GetFactory()->JoinRadioThread(); }
