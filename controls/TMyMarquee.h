#pragma once
// A strip of text that scrolls from right to left over a colour or a stretched picture. A short
// text comes back in from the right as it leaves on the left; a long one is followed by its own
// copy 100 px behind it.

#include <QColor>
#include <QFont>
#include <QImage>
#include <QTimer>
#include <QWidget>

class TMyMarquee : public QWidget {
  Q_OBJECT
  Q_PROPERTY(QFont Font READ Font WRITE SetFont)
  Q_PROPERTY(QColor FontColor READ FontColor WRITE SetFontColor)
  Q_PROPERTY(QColor BackgroundColor READ BackgroundColor WRITE SetBackgroundColor)
  Q_PROPERTY(QColor BorderColor READ BorderColor WRITE SetBorderColor)
  Q_PROPERTY(bool Animate READ Animate WRITE SetAnimate)
  Q_PROPERTY(int Interval READ Interval WRITE SetInterval)
  Q_PROPERTY(int Speed READ Speed WRITE SetSpeed)
  Q_PROPERTY(QString ScrollText READ ScrollText WRITE SetScrollText)
  Q_PROPERTY(QImage Picture READ Picture WRITE SetPicture)
 public:
  static constexpr int kMaxTextLength = 100;
  // Where a text as wide as the control or wider starts, and where a long text's copy re-enters.
  static constexpr int kLongTextStart = 50;
  static constexpr int kLongTextGap = 100;

  explicit TMyMarquee(QWidget* parent = nullptr);
  ~TMyMarquee() override;

  // Where a text of textWidth pixels starts: centred when narrower than the control, else at
  // kLongTextStart.
  static int StartX(int controlWidth, int textWidth);

  void SetFont(const QFont& value);
  const QFont& Font() const { return font_; }
  void SetFontColor(const QColor& value);
  QColor FontColor() const { return fontColor_; }
  // Kept for the owner: the ground is the widget's window colour or the picture.
  void SetBackgroundColor(const QColor& value);
  QColor BackgroundColor() const { return backgroundColor_; }
  void SetBorderColor(const QColor& value);
  QColor BorderColor() const { return borderColor_; }
  // Starts or stops the scrolling; the text starts again from its first place.
  void SetAnimate(bool value);
  bool Animate() const { return animate_; }
  // Milliseconds between two steps.
  void SetInterval(int value);
  int Interval() const { return interval_; }
  // Pixels per step.
  void SetSpeed(int value) { speed_ = value; }
  int Speed() const { return speed_; }
  // Keeps the first kMaxTextLength characters and, inside a window, places the text anew.
  void SetScrollText(const QString& value);
  const QString& ScrollText() const { return scrollText_; }
  // Stretched over the whole control instead of the window colour.
  void SetPicture(const QImage& value);
  const QImage& Picture() const { return picture_; }

  // One step of the scrolling; the timer calls it while Animate is on.
  void Tick();

  // The text's place and measured width, as the next paint uses them.
  int TextX() const { return textX_; }
  int TextY() const { return textY_; }
  int TextWidth() const { return textWidth_; }
  const QTimer& Timer() const { return timer_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  // Font with what it leaves unset (its size, say) taken from the widget's font, as a painter on
  // the widget takes it, so the text is measured as it is drawn.
  QFont DrawnFont() const;
  // The text's width and top at the current font; x is left alone.
  void MeasureText();
  void BuildBackground();

  QFont font_;
  QColor fontColor_ = Qt::white;
  QColor backgroundColor_ = Qt::black;
  QColor borderColor_ = Qt::black;
  bool animate_ = false;
  int interval_ = 50;
  int speed_ = 1;
  QString scrollText_;
  QImage picture_;

  int textX_ = kLongTextStart;
  int textY_ = 0;
  int textWidth_ = 0;
  // The colour or the stretched picture at the control's size; made again when the size changes.
  QImage background_;
  QTimer timer_;
};
