#pragma once
// What the main window tells the guest and the operator: the status text, the
// queue's hint bubble and the overlay message. The main window implements it;
// its partners get it instead of the whole window.

#include <QString>

class WindowMessages {
 public:
  virtual ~WindowMessages() = default;

  virtual void SetInfo(const QString& text) = 0;
  // ms: how long the bubble stays up.
  virtual void ShowQueueHint(const QString& title, const QString& text, const QString& image, qint64 ms) = 0;
  // seconds 0 leaves it up until a click or a pointer move.
  virtual void ShowOverlayMessage(const QString& text, int seconds) = 0;
};
