#pragma once
// The screensaver shown while the player is idle.
// Created once by the object factory, which also deletes it at exit; it has
// no Qt parent, so nothing else deletes it.

#include <QWidget>

class QEventLoop;
class TMyQueue;

class TScreenSaverForm : public QWidget {
  Q_OBJECT
 public:
  explicit TScreenSaverForm(QWidget* owner = nullptr);
  ~TScreenSaverForm() override;

  // A copy of the main queue, handed over on every change of it.
  TMyQueue* Queue() const { return queue_; }

  // Shows the window full screen and application-modal and returns once it is
  // hidden; a press of a mouse button, a key or a touch on it closes it, so a
  // kiosk is never trapped behind it. Returns at once while already showing.
  void ShowModal();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  TMyQueue* queue_;              // child widget
  QEventLoop* modal_ = nullptr;  // the loop of a running ShowModal
};
