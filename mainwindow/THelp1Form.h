#pragma once
// The help window listing the commands and their shortcuts as configured now,
// over the skin's "Help.jpg". Borderless and on top; it is dragged by its
// client area, snaps to the screen's edges and comes back where it was left.
// Created once by the object factory, which also deletes it at exit; it has
// no Qt parent, so nothing else deletes it.

#include <QImage>
#include <QWidget>
#include <memory>

#include "controls/SkinBackground.h"

class HelpWindowPartner;
class TWindowMagnet;
namespace Ui {
class THelp1Form;
}

class THelp1Form : public QWidget {
  Q_OBJECT
 public:
  explicit THelp1Form(QWidget* owner = nullptr);
  ~THelp1Form() override;

  // The main window's side; bound once when the main window is made. Without
  // one the keys keep their last texts and a hide reaches nobody.
  void SetPartner(HelpWindowPartner* partner) { partner_ = partner; }
  HelpWindowPartner* Partner() const { return partner_; }

  // The skin's picture, replacing the one before; a null picture leaves the
  // window its plain black.
  void SetBackgroundImage(const QImage& picture);
  const QImage& BackgroundPicture() const { return background_.Picture(); }
  // The picture stretched to the client size as last painted (null before).
  const QImage& CachedBackground() const { return background_.Cached(); }

  void FormShow();
  void FormHide();
  // Saves the position; closing is always allowed.
  void FormCloseQuery(bool& canClose);
  void SpeedButton2Click();

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  std::unique_ptr<Ui::THelp1Form> ui_;
  TWindowMagnet* magnet_;  // child object
  HelpWindowPartner* partner_ = nullptr;
  SkinBackground background_;
};
