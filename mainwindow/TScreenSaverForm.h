#pragma once
// The screensaver shown while the player is idle.
// Created once by the object factory, which also deletes it at exit; it has
// no Qt parent, so nothing else deletes it.

#include <QWidget>

class TMyQueue;

class TScreenSaverForm : public QWidget {
  Q_OBJECT
 public:
  explicit TScreenSaverForm(QWidget* owner = nullptr);
  ~TScreenSaverForm() override;

  // A copy of the main queue, handed over on every change of it.
  TMyQueue* Queue() const { return queue_; }

 private:
  TMyQueue* queue_;  // child widget
};
