#pragma once
// A skin button: four pictures (normal, hover, pressed, disabled) rendered once
// at the skin's scale with the caption under them, shown over the slice of the
// window background that lies behind the button. Paints only copy the faces.

#include <QImage>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <array>

#include "controls/MainWindowPointer.h"

// The faces of a button, in the order they are rendered.
enum class TButtonFace { Normal, Hover, Pressed, Disabled };
inline constexpr int kButtonFaceCount = 4;

class TQuivButton : public QWidget {
  Q_OBJECT
 public:
  explicit TQuivButton(QWidget* parent = nullptr);
  ~TQuivButton() override;

  // The pictures are only stored; SetScaleFactor renders them.
  void SetImage(const QImage& picture) { pictures_[int(TButtonFace::Normal)] = picture; }
  void SetImageOver(const QImage& picture) { pictures_[int(TButtonFace::Hover)] = picture; }
  void SetImagePress(const QImage& picture) { pictures_[int(TButtonFace::Pressed)] = picture; }
  void SetImageDisabled(const QImage& picture) { pictures_[int(TButtonFace::Disabled)] = picture; }

  // Renders a face for every picture that is set (each resizes the button) and repaints.
  void SetScaleFactor(float x, float y);
  // One face: the picture at the current scale with the caption box under it.
  // Sets the button's size.
  QImage CreateCachedBitmap(const QImage& picture);
  // The window background at design size; the slice behind the button is kept
  // and the button shown. A null image hides the button.
  void SetBackgroundImage(const QImage& image);

  QString Title;
  int FontSize = 10;  // caption pixels before scaling

  const QImage& Face(TButtonFace which) const { return faces_[int(which)]; }
  // The face a paint shows now, or null.
  const QImage* CurrentFace() const;
  bool Hovering() const { return hovering_; }
  bool Pressed() const { return pressed_; }

  // Input in button coordinates.
  void MouseMove(int x, int y);
  void MouseDown();
  void MouseUp();
  // The 500 ms tick while hovering: a pointer that left without a move over the button ends the hover.
  void PaintTimerFired();
  QTimer& HoverTimer() { return timer_; }
  // Not owned; null: the real pointer.
  void SetPointerSource(const PointerSource* source) { pointer_ = source ? source : &realPointer_; }

 signals:
  void OnClick(TQuivButton* sender);
  void OnDblClick(TQuivButton* sender);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  std::array<QImage, kButtonFaceCount> pictures_;
  std::array<QImage, kButtonFaceCount> faces_;
  QImage background_;
  float scaleX_ = 1.0f;
  float scaleY_ = 1.0f;
  bool hovering_ = false;
  bool pressed_ = false;
  QTimer timer_;
  MainWindowPointer realPointer_{this};
  const PointerSource* pointer_ = &realPointer_;
};
