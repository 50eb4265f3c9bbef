#pragma once
// The overlay message window: one large text over a dark, see-through window
// covering the primary screen, for the sleep-timer and shutdown countdowns and
// for credit messages. It closes on a click, on a pointer move or when its time
// runs out.
// Created once by the object factory, which also deletes it at exit; it has
// no Qt parent, so nothing else deletes it.

#include <QPoint>
#include <QWidget>
#include <memory>

class QTimer;
class TGradientLabel;

namespace Ui {
class TGlassForm;
}

class TGlassForm : public QWidget {
  Q_OBJECT
 public:
  // How opaque the window is, out of 255: the player stays visible behind it.
  static constexpr int kAlpha = 200;
  // The window font of the resource; each message sets its own size.
  static constexpr int kFormFontPixels = 96;

  explicit TGlassForm(QWidget* owner = nullptr);
  ~TGlassForm() override;

  // Sets the text, in the largest size its width calls for, and how long the
  // window stays up (seconds 0: until a click or a pointer move). A running
  // time starts again. The caller shows the window.
  void ShowGlassMessage(const QString& text, int seconds);

  TGradientLabel* textLabel() const;
  const QTimer* Timer1() const { return timer1_; }
  // The pointer's place, in client coordinates, when the window was last shown.
  QPoint CursorAtShow() const { return cursorAtShow_; }

 public slots:
  void FormShow();
  void textLabelMouseMove(Qt::KeyboardModifiers shift, int x, int y);
  void textLabelClick();
  void Timer1Timer();

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void PlaceOnPrimaryScreen();

  std::unique_ptr<Ui::TGlassForm> ui_;
  QTimer* timer1_;  // child object
  QPoint cursorAtShow_;
};
