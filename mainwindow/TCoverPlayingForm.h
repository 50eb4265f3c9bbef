#pragma once
// The window that shows the cover of the playing song on the second monitor,
// with a "Now playing" caption under it; parked off-screen otherwise.
// Created once by the object factory, which also deletes it at exit; it has
// no Qt parent, so nothing else deletes it.

#include <memory>

#include "core/FontSpec.h"
#include "mainwindow/covers/CoverWindow.h"

class QLabel;
class TImagePanel;
namespace Ui {
class TCoverPlayingForm;
}

class TCoverPlayingForm : public CoverWindow {
  Q_OBJECT
 public:
  explicit TCoverPlayingForm(QWidget* owner = nullptr);
  ~TCoverPlayingForm() override;

  TImagePanel* CoverImageSmall() const;
  QLabel* NowPlayingLabel() const;
  // The skin's caption look, worn from the next showing on.
  void SetCaptionLook(TColor background, const TFontSpec& font);
  void CoverImageSmallClick() { CoverClicked(); }

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FormShow();

  std::unique_ptr<Ui::TCoverPlayingForm> ui_;
  TColor captionBackground_;
  TFontSpec captionFont_;
};
