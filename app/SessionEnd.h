#pragma once
// Carries a stop signal (SIGTERM, SIGINT) through to the main window's close.
// A box or dialog open when it comes is answered with its default, and the
// close waits until the stack is back at the application's own loop: run
// inside the box's loop, the clean-up would sit on top of whatever opened the
// box (a tick, the start), which cannot go on until the clean-up returns.

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>

class TMainForm;

class SessionEnd : public QObject {
  Q_OBJECT
 public:
  // How often the close is tried again while a box's loop still runs below;
  // each try also answers a dialog that opened after the last one.
  static constexpr int kRetryMs = 10;
  // The longest the close waits for the stack to unwind. Then it closes where
  // it is: the application's quit ends every loop below it, and a kiosk stops
  // a player that does not exit in a few seconds the hard way.
  static constexpr int kMostWaitMs = 1000;

  SessionEnd();

  // From here on the window takes the close. Called where the application's
  // loop is entered next: that loop is the level the close waits for. A stop
  // that came during the start closes the window now.
  void SetWindow(TMainForm* window);
  // A stop signal came: nothing waits for an answer any more, and the window
  // closes as soon as the stack allows.
  void Request(int signalNumber);

 private:
  void tryClose();

  QPointer<TMainForm> window_;
  int ownLoopLevel_ = 1;
  bool requested_ = false;
  bool closed_ = false;
  QTimer retry_;
  QElapsedTimer waited_;
};
