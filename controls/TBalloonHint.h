#pragma once
// The balloon hint: one small window with a title and a text that points at a
// control with an arrow and goes away by itself after its duration. One
// balloon at a time: showing another replaces the one that is open.

#include <QPainterPath>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>

class TBalloonHint : public QWidget {
  Q_OBJECT
 public:
  enum class Kind { Information, Error };
  // The corner of the balloon that carries the arrow.
  enum class Arrow { TopLeft, TopRight, BottomLeft, BottomRight };

  explicit TBalloonHint(QWidget* parent = nullptr);

  // How long a balloon stays, in ms; kept for every later balloon.
  int Duration() const { return duration_; }
  void SetDuration(int ms) { duration_ = ms; }

  // Shows a balloon whose arrow points at (left, top) inside anchor (or the
  // screen when there is none), at most bestWidth wide. The balloon stays on
  // the screen: the arrow moves to the other side where the asked one would
  // put it past an edge.
  void ShowTextHintBalloon(Kind kind, const QString& title, const QString& text, int bestWidth, int left,
                           int top, QWidget* anchor, Arrow arrow);
  void CloseHintBalloons();

  bool IsShowing() const { return isVisible(); }
  Kind CurrentKind() const { return kind_; }
  QString Title() const { return title_; }
  QString Text() const { return text_; }
  QWidget* Anchor() const { return anchor_; }
  Arrow CurrentArrow() const { return arrow_; }
  // Where the arrow's tip points, in global coordinates.
  QPoint Tip() const { return tip_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  Arrow FittingArrow(Arrow arrow, QSize size, const QRect& area) const;
  QRect BodyRect() const;
  // The rounded body with its arrow, in the balloon's coordinates.
  QPainterPath Shape() const;

  int duration_ = 15000;
  Kind kind_ = Kind::Information;
  Arrow arrow_ = Arrow::TopLeft;
  QString title_;
  QString text_;
  QPointer<QWidget> anchor_;
  QPoint tip_;
  QTimer hideTimer_;
};
