#pragma once
// The player's own control bar (uiMode "full"): play/pause, stop and a position slider that seeks.

#include <QWidget>

class QSlider;
class QToolButton;

class VideoControlBar : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kHeight = 36;

  explicit VideoControlBar(QWidget* parent = nullptr);

  void setPlaying(bool playing);
  // Moves the slider unless the user holds it.
  void setPosition(double seconds, double duration);

 signals:
  void playPauseClicked();
  void stopClicked();
  void seekRequested(double seconds);

 private:
  void emitSeek();

  QToolButton* playPauseButton_;
  QToolButton* stopButton_;
  QSlider* positionSlider_;
};
