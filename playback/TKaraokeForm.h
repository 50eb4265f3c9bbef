#pragma once
// The karaoke window that shows the CD+G graphics of the playing song.
// Created once by the object factory, which also deletes it at exit; it has
// no Qt parent, so nothing else deletes it.

#include <QWidget>

class TKaraokeForm : public QWidget {
  Q_OBJECT
 public:
  explicit TKaraokeForm(QWidget* owner = nullptr);
  ~TKaraokeForm() override;
};
