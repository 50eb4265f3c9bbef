#pragma once
// The screensaver shown while the player is idle.
// Created once by the object factory, which also deletes it at exit; it has
// no Qt parent, so nothing else deletes it.

#include <QWidget>

class TScreenSaverForm : public QWidget {
  Q_OBJECT
 public:
  explicit TScreenSaverForm(QWidget* owner = nullptr);
  ~TScreenSaverForm() override;
};
