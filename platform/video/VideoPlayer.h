#pragma once
// The media player control: plays a video file inside its widget, with its
// sound on the player's audio layer.

#include <QWidget>

class VideoPlayer : public QWidget {
  Q_OBJECT
 public:
  explicit VideoPlayer(QWidget* parent = nullptr);
  ~VideoPlayer() override;
};
