#pragma once
// The object factory's record of the one radio thread: started for a connection, asked whether
// one still connects, forgotten, and joined before the next one starts and at exit.

#include <memory>

class RadioConnector;
struct RadioConnection;

class RadioThreadRecord {
 public:
  virtual ~RadioThreadRecord() = default;
  // Joins the thread of the connection before (it was given up), then starts one for this one.
  virtual void StartRadioThread(std::shared_ptr<RadioConnection> connection, RadioConnector& connector) = 0;
  // A recorded thread still connects.
  virtual bool HasRadioThread() = 0;
  // Clears the record; the thread stays owned until it is joined.
  virtual void ForgetRadioThread() = 0;
  // Waits for the thread (its connection given up first by the caller).
  virtual void JoinRadioThread() = 0;
};
