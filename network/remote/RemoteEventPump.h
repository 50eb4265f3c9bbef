#pragma once
// Long replies let the GUI thread's events run as they go, at the first item
// and every 20th after it, so the window keeps painting and other clients'
// requests are served in between.

#include <QtGlobal>

class RemoteEventPump {
 public:
  static constexpr int kEvery = 20;

  // Runs pending events when index is 0, 20, 40, ...
  static void At(qsizetype index);
};
