#pragma once
// Opens one internet radio station: runs the connector for one connection off the UI thread, so a
// slow server never freezes the window. The object factory's record owns it and joins it before
// the next one starts and at exit.

#include <QThread>
#include <atomic>
#include <memory>

class RadioConnector;
struct RadioConnection;

class TRadioThread : public QThread {
  Q_OBJECT
 public:
  static constexpr int kRunning = 9999;
  static constexpr int kDone = 0;

  TRadioThread(std::shared_ptr<RadioConnection> connection, RadioConnector& connector);
  ~TRadioThread() override;

  // 9999 while it connects, 0 when done.
  int State() const { return state_.load(); }
  RadioConnection& Connection() const { return *connection_; }

 protected:
  void run() override;

 private:
  std::shared_ptr<RadioConnection> connection_;
  RadioConnector& connector_;
  std::atomic<int> state_{kDone};
};
