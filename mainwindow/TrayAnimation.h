#pragma once
// The tray icon's picture: a turning record while something plays, the still
// picture otherwise. The frames are resources of the program, ":/Tray/0" to
// ":/Tray/7", drawn by the build's skin maker.

#include <QIcon>
#include <QList>
#include <QTimer>

class TrayIconTarget;

class TrayAnimation {
 public:
  static constexpr int kFrames = 8;
  static constexpr int kStillFrame = 4;
  static constexpr int kStepMs = 150;

  // target outlives the animation.
  explicit TrayAnimation(TrayIconTarget& target);

  // The once-a-second look: starts or stops the animation when playing
  // differs from it. Nothing while there is no tray icon.
  void Update(bool playing);
  bool Animating() const { return animating_; }

  // The picture the icon is made with.
  static QIcon StillPicture();

 private:
  static QIcon Frame(int index);
  void Step();

  TrayIconTarget& target_;
  QList<QIcon> frames_;
  QTimer timer_;
  bool animating_ = false;
  int frameIndex_ = 0;
};
