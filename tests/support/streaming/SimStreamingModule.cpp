// The simulated service as a loadable streaming backend, so the running
// player can meet it (QORVANE_STREAMING_BACKEND names this library). Its
// catalogue comes from the file QORVANE_SIM_STREAMING_CATALOGUE, its faults
// from QORVANE_SIM_STREAMING_FAULTS; QORVANE_SIM_STREAMING_PACE=0 delivers
// sound as fast as the player takes it.

#include <QString>

#include "tests/support/streaming/SimStreamingService.h"

extern "C" __attribute__((visibility("default"))) StreamingService* qorvane_streaming_service() {
  static SimStreamingService* service = [] {
    auto* made = new SimStreamingService(
        SimCatalogue::ReadFile(qEnvironmentVariable("QORVANE_SIM_STREAMING_CATALOGUE")),
        SimFaults::FromText(qEnvironmentVariable("QORVANE_SIM_STREAMING_FAULTS")));
    bool ok = false;
    const double pace = qEnvironmentVariable("QORVANE_SIM_STREAMING_PACE").toDouble(&ok);
    if (ok) made->SetPace(pace);
    return made;
  }();
  return service;
}
