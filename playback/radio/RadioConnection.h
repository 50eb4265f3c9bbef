#pragma once
// One attempt to connect to a station, shared by the radio mode on the UI thread and the radio
// thread that connects: its number tells a late answer from the latest one, and giving it up ends
// the connection at once.

#include <QString>
#include <atomic>

#include "playback/TEqualizerValues.h"

struct RadioConnection {
  int number = 0;
  QString url;
  TEqualizerValues values{};
  std::atomic<bool> givenUp{false};
};
