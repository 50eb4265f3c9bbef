#pragma once
// The spectrum panel of the main window: one bar per frequency band with falling peak lines,
// drawn over the slice of the skin's background that lies behind the panel, so the panel looks
// transparent. A visualisation plug-in's frame can take its place.

#include <QColor>
#include <QImage>
#include <QRgb>
#include <QWidget>
#include <array>
#include <vector>

class TSpectrumPanel : public QWidget {
  Q_OBJECT
 public:
  // Width of one bar's cell; the bar fills the first 14 pixels of it.
  static constexpr int kCellWidth = 15;

  explicit TSpectrumPanel(QWidget* parent = nullptr);
  ~TSpectrumPanel() override;

  // The skin's values; the bars are drawn from them once the panel paints.
  void SetScaleFactor(float x, float y);
  // Take effect with the next SetupSpectrum.
  void SetColors(const QColor& start, const QColor& middle, const QColor& stop, int alpha);
  // The skin's whole background at design size; a null image hides the panel.
  void SetBackgroundImage(const QImage& image);
  // Fits the bars to the panel's current size and builds the colour table.
  void SetupSpectrum();

  // One tick of the sound: data holds 2048 FFT magnitudes, count how many of them the read
  // filled (-1 when nothing sounds). Returns whether a new frame was drawn: none while a frame
  // is being drawn, on the tick that lays the panel out after a resize, or when nothing the
  // bars read has changed and every peak has settled.
  bool DrawSpectrum(int count, const float* data);
  // The last frame asked for changed nothing, and nothing since (a setting, a resize, a plug-in's
  // frame) calls for another: more frames of the same sound would draw nothing.
  bool AtRest() const;
  // Another frame of the same sound would draw the same picture: at rest, or the sound stood
  // still over the last frame and no peak line hung above its bar (a paused song's bars). The
  // panel itself still draws such frames while a peak stands above the floor.
  bool StandsStill() const;
  // A visualisation plug-in's frame, stretched over the panel until the next DrawSpectrum or
  // ShowFrame.
  void ShowFrame(const QImage& frame);

  void SetBands(int bands);
  int Bands() const { return bands_; }
  void SetColoredSpectrums(bool colored);
  bool ColoredSpectrums() const { return coloredSpectrums_; }

  QColor StartColor() const { return start_; }
  QColor MiddleColor() const { return middle_; }
  QColor StopColor() const { return stop_; }
  int Alpha() const { return alpha_; }

  // The last spectrum frame drawn (premultiplied ARGB at the layout's size).
  const QImage& Frame() const { return frame_; }
  // Left offset of the first bar, centring the bars in the panel.
  int Margin() const { return margin_; }
  // Entry i (0..255) of the colour table: 0 is black, 1..254 run from the start colour through
  // the middle one to the stop colour, 255 is the middle colour of the outlines and peak lines.
  QRgb TableColor(int i) const;
  // The height of a band's peak line above the floor; -1 for a band without one.
  int Peak(int band) const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void BuildColorTable();
  // Moves a band's peak for a bar h tall and notes the row of its line; true while it stands
  // above the floor.
  bool MovePeak(int band, int h);
  void DrawRows();

  float scaleX_ = 1.0f;
  float scaleY_ = 1.0f;
  QColor start_{233, 203, 114};
  QColor middle_{216, 94, 52};
  QColor stop_{185, 36, 37};
  int alpha_ = 255;
  std::array<QRgb, 256> table_;
  // The same colours premultiplied, as they are written into the frame.
  std::array<QRgb, 256> tablePremultiplied_;

  int layoutWidth_ = -1;
  int layoutHeight_ = -1;
  int margin_ = 0;
  int bands_ = 0;
  bool coloredSpectrums_ = false;

  QImage background_;
  // The slice of the background behind the panel at the panel's size.
  QImage cached_;
  // Reused frame after frame: no allocation per frame once laid out.
  QImage frame_;
  // frame_ holds a frame for the current layout and background.
  bool frameCurrent_ = false;
  QImage pluginFrame_;

  std::vector<int> peaks_;
  // This frame's peak line rows (-1: none) and bar heights, one per band.
  std::vector<int> peakRows_;
  std::vector<int> heights_;
  // This frame's values with those past the read's count zeroed, and the values last drawn.
  std::vector<float> values_;
  std::vector<float> previous_;
  bool peaksActive_ = false;
  bool peaksActiveBefore_ = false;
  // A setting changed since the last frame: the next one is drawn even if the sound is the same.
  bool redraw_ = true;
  bool needsLayout_ = true;
  bool busy_ = false;
  // The last DrawSpectrum found nothing to draw.
  bool settled_ = false;
  // The last DrawSpectrum had the sound of the one before, and its frame drew no peak line above
  // a bar or the floor.
  bool sameSound_ = false;
  bool linesFalling_ = true;
};
