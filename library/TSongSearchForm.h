#pragma once
// The song search window with its touch keyboard.
// Created once by the object factory, which also deletes it at exit; it has
// no Qt parent, so nothing else deletes it.

#include <QWidget>

class TSongSearchForm : public QWidget {
  Q_OBJECT
 public:
  explicit TSongSearchForm(QWidget* owner = nullptr);
  ~TSongSearchForm() override;

  // Whether the window offers its Play Now button (an option of the settings).
  void SetPlayNowVisible(bool visible) { playNowVisible_ = visible; }
  bool PlayNowVisible() const { return playNowVisible_; }
  // Whether the window offers its streaming search; it has none to offer yet.
  void SetSpotifyButtonsVisible(bool /*visible*/) {}

 private:
  bool playNowVisible_ = false;
};
