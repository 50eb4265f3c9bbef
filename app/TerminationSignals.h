#pragma once
// Turns SIGTERM and SIGINT into a Qt signal on the GUI thread. The handler
// only writes the signal number into a pipe (async-signal-safe), and once the
// player has started raises ApplicationClosing too; a socket notifier reads
// the pipe in the message loop. A kiosk is stopped this way.

#include <QObject>
#include <memory>

class QSocketNotifier;

class TerminationSignals : public QObject {
  Q_OBJECT
 public:
  // Installs the handlers once per process; they stay for its whole life, so
  // a signal during the exit path cannot kill the player half-way. Called
  // before the libraries' constructors run (and again first in main()): a
  // signal that comes before the message loop waits in the pipe instead of
  // killing the process. Lets through the signals the launcher held back.
  // False when no pipe could be made.
  static bool Install();
  // True while a stop signal came that no message loop has delivered yet.
  static bool Requested();
  // From now on a signal raises ApplicationClosing at once, so a long read
  // on the window's thread that watches it ends before the loop delivers the
  // signal. Not during the start: what the start skips once closing would not
  // be saved at the exit.
  static void RaiseClosingAtOnce();

  // Delivers the signals that came and come as terminationRequested.
  TerminationSignals();
  ~TerminationSignals() override;

 signals:
  void terminationRequested(int signalNumber);

 private:
  void readPipe();

  std::unique_ptr<QSocketNotifier> notifier_;
};
