#pragma once
// What the radio thread runs: connects one station and hands the outcome to the UI thread.

struct RadioConnection;

class RadioConnector {
 public:
  virtual ~RadioConnector() = default;
  // On the radio thread; returns once the station plays or the connection failed or was given up.
  virtual void Connect(RadioConnection& connection) = 0;
};
