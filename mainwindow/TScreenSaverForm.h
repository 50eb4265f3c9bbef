#pragma once
// The screensaver shown while the player is idle: a black full-screen window
// that shows only the play queue, with covers, centred on the screen.
// Created once by the object factory, which also deletes it at exit; it has
// no Qt parent, so nothing else deletes it.

#include <QWidget>
#include <memory>

namespace Ui {
class TScreenSaverForm;
}

class QEventLoop;
class ScreenSaverPartner;
class TMyQueue;

class TScreenSaverForm : public QWidget {
  Q_OBJECT
 public:
  explicit TScreenSaverForm(QWidget* owner = nullptr);
  ~TScreenSaverForm() override;

  // A copy of the main queue, handed over on every change of it.
  TMyQueue* Queue() const;

  // The window whose right-click menu a right click here opens; not owned.
  // Null (the default) leaves the right button without effect.
  void SetPartner(ScreenSaverPartner* partner) { partner_ = partner; }
  ScreenSaverPartner* Partner() const { return partner_; }

  // Shows the window full screen and application-modal and returns once it is
  // hidden; a press of a mouse button, a key or a touch on it closes it, so a
  // kiosk is never trapped behind it. Returns at once while already showing.
  void ShowModal();

  // The queue comes into view, centred, 100 pixels below the top and above the bottom.
  void FormShow();
  // A press on the window or on its queue (x, y in the sender's coordinates):
  // the left button closes the window; the right one opens the main window's
  // menu when the operator allows that menu.
  void FormMouseDown(QWidget* sender, Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
  void FormCloseQuery(bool& canClose);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void placeQueue();

  std::unique_ptr<Ui::TScreenSaverForm> ui_;
  ScreenSaverPartner* partner_ = nullptr;
  QEventLoop* modal_ = nullptr;  // the loop of a running ShowModal
};
