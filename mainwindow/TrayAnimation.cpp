#include "mainwindow/TrayAnimation.h"

#include "mainwindow/TrayIconTarget.h"
#include "platform/log/Log.h"

namespace {
// The frames' edge, as the skin maker draws them.
constexpr int kFrameEdge = 32;
}  // namespace

TrayAnimation::TrayAnimation(TrayIconTarget& target) : target_(target) {
  // Decoded once, not at every step.
  for (int index = 0; index < kFrames; ++index)
    frames_ << QIcon(Frame(index).pixmap(QSize(kFrameEdge, kFrameEdge)));
  timer_.setInterval(kStepMs);
  QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] { Step(); });
}

QIcon TrayAnimation::Frame(int index) { return QIcon(QStringLiteral(":/Tray/%1").arg(index)); }

QIcon TrayAnimation::StillPicture() { return Frame(kStillFrame); }

void TrayAnimation::Update(bool playing) {
  if (!target_.Exists()) return;
  if (animating_ == playing) return;
  frameIndex_ = 0;
  animating_ = playing;
  Log::message(QStringLiteral("Changed tray icon animation state"));
  if (animating_) {
    target_.SetFrame(frames_[frameIndex_]);
    timer_.start();
  } else {
    timer_.stop();
    target_.SetFrame(frames_[kStillFrame]);
  }
}

void TrayAnimation::Step() {
  // The icon may go while the animation runs (the window closing); a new
  // icon starts afresh.
  if (!target_.Exists()) {
    timer_.stop();
    animating_ = false;
    return;
  }
  frameIndex_ = (frameIndex_ + 1) % kFrames;
  target_.SetFrame(frames_[frameIndex_]);
}
