/*
 * Turns clicks and slider moves into signals and shows what setPlaying and setPosition tell it. It
 * does not act on its own signals: after a click on play the icon stays the same until the owner
 * calls setPlaying.
 */
#include "platform/video/VideoControlBar.h"

#include <QHBoxLayout>
#include <QSlider>
#include <QStyle>
#include <QToolButton>
#include <cmath>

namespace {
// The slider counts milliseconds.
constexpr double kSliderUnitsPerSecond = 1000.0;
}  // namespace

VideoControlBar::VideoControlBar(QWidget* parent)
    : QWidget(parent),
      playPauseButton_(new QToolButton(this)),
      stopButton_(new QToolButton(this)),
      positionSlider_(new QSlider(Qt::Horizontal, this)) {
  setFixedHeight(kHeight);
  setAutoFillBackground(true);
  QPalette colours = palette();
  colours.setColor(QPalette::Window, QColor(32, 32, 32));
  setPalette(colours);
  stopButton_->setIcon(style()->standardIcon(QStyle::SP_MediaStop));
  positionSlider_->setObjectName(QStringLiteral("positionSlider"));
  playPauseButton_->setObjectName(QStringLiteral("playPauseButton"));
  stopButton_->setObjectName(QStringLiteral("stopButton"));
  setPlaying(false);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(4, 2, 4, 2);
  layout->addWidget(playPauseButton_);
  layout->addWidget(stopButton_);
  // The stretch of 1 gives the slider all the width the buttons leave.
  layout->addWidget(positionSlider_, 1);
  connect(playPauseButton_, &QToolButton::clicked, this, &VideoControlBar::playPauseClicked);
  connect(stopButton_, &QToolButton::clicked, this, &VideoControlBar::stopClicked);
  connect(positionSlider_, &QSlider::sliderReleased, this, &VideoControlBar::emitSeek);
  // Clicks beside the handle and keys move the slider by steps; a drag seeks when released.
  connect(positionSlider_, &QSlider::actionTriggered, this, [this](int action) {
    // A drag triggers SliderMove again and again; leaving it out makes one seek of the whole drag,
    // at its release.
    if (action != QAbstractSlider::SliderMove) emitSeek();
  });
}

void VideoControlBar::setPlaying(bool playing) {
  // The icon shows what a click will do, not the present state.
  playPauseButton_->setIcon(style()->standardIcon(playing ? QStyle::SP_MediaPause : QStyle::SP_MediaPlay));
}

void VideoControlBar::setPosition(double seconds, double duration) {
  // An update during a drag would pull the handle away from the pointer.
  if (positionSlider_->isSliderDown()) return;
  // The range comes first because setValue clamps to it: after a 10 s file, 30 s would stop at
  // 10000. An unknown duration of 0 keeps the handle at the left. Neither call triggers a slider
  // action, so playback updates do not come back as seeks.
  positionSlider_->setRange(0, int(std::lround(std::max(duration, 0.0) * kSliderUnitsPerSecond)));
  positionSlider_->setValue(int(std::lround(seconds * kSliderUnitsPerSecond)));
}

void VideoControlBar::emitSeek() {
  // actionTriggered comes before the slider takes its new position.
  emit seekRequested(positionSlider_->sliderPosition() / kSliderUnitsPerSecond);
}
