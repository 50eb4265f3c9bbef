#pragma once
// The window that shows the cover of the playing song.
// Created once by the object factory, which also deletes it at exit; it has
// no Qt parent, so nothing else deletes it.

#include <QWidget>

class TCoverPlayingForm : public QWidget {
  Q_OBJECT
 public:
  explicit TCoverPlayingForm(QWidget* owner = nullptr);
  ~TCoverPlayingForm() override;
};
