/*
 * Shows one playback in a widget and turns its progress into play and open state events. The
 * timer, paints and state reads can all fetch the due picture; each picture is handed out once, so
 * whoever gets it keeps it in picture_ for later paints. playback_ is set only while a file is
 * open: stopping or reaching the end destroys it, and playing again opens the file from the start.
 */
#include "platform/video/VideoPlayer.h"

#include <QContextMenuEvent>
#include <QLayout>
#include <QMenu>
#include <QPainter>
#include <QScreen>

#include "platform/log/Log.h"
#include "platform/video/VideoControlBar.h"
#include "platform/video/VideoPlayback.h"

namespace {
// How often the picture follows the clock while a video is open: above the frame rate of any
// video a jukebox plays.
constexpr int kClockTickMs = 10;
}  // namespace

VideoPlayer::VideoPlayer(QWidget* parent) : MediaPlayerControl(parent), bar_(new VideoControlBar(this)) {
  // Qt then clears no background, so paintEvent has to fill the whole widget itself.
  setAttribute(Qt::WA_OpaquePaintEvent);
  clockTimer_.setInterval(kClockTickMs);
  connect(&clockTimer_, &QTimer::timeout, this, &VideoPlayer::tick);
  connect(bar_, &VideoControlBar::playPauseClicked, this,
          [this] { playState_ == kPlaying ? pause() : play(); });
  connect(bar_, &VideoControlBar::stopClicked, this, [this] { stop(); });
  connect(bar_, &VideoControlBar::seekRequested, this, &VideoPlayer::seek);
  layoutChildren();
}

VideoPlayer::~VideoPlayer() { playback_.reset(); }

void VideoPlayer::setURL(const QString& url) {
  closePlayback();
  if (playState_ == kPlaying || playState_ == kPaused) setPlayState(kStopped);
  // The old media is closed, so the new one announces itself open again.
  setOpenState(0);
  url_ = url;
  // A non-empty URL starts playing at once; an empty one leaves the player closed.
  if (!url_.isEmpty()) open();
}

void VideoPlayer::open() {
  // Held locally until it opens, so a failure leaves playback_ null.
  auto playback = std::make_unique<VideoPlayback>();
  QString error;
  if (!playback->open(url_, audioDevice_, volume_, &error)) {
    Log::error(QStringLiteral("Video: cannot play <%1>: %2").arg(url_, error));
    setPlayState(kStopped);
    return;
  }
  playback_ = std::move(playback);
  // Must follow the move, as pictureRect() reads the video's size from playback_, and precede
  // start(), which decodes the first pictures at this size.
  playback_->setPictureSize(pictureRect().size());
  setOpenState(kMediaOpen);
  playback_->start(true);
  bar_->setPosition(0.0, playback_->duration());
  clockTimer_.start();
  setPlayState(kPlaying);
  update();
}

void VideoPlayer::closePlayback() {
  clockTimer_.stop();
  playback_.reset();
  picture_ = QImage();
  update();
}

void VideoPlayer::setPlayState(int state) {
  if (state == playState_) return;
  // Stored before the event goes out, so a handler that reads the state gets the new one.
  playState_ = state;
  bar_->setPlaying(state == kPlaying);
  emit OnPlayStateChange(state);
}

void VideoPlayer::setOpenState(int state) {
  if (state == openState_) return;
  openState_ = state;
  emit OnOpenStateChange(state);
}

void VideoPlayer::play() {
  if (playState_ == kPlaying) return;
  if (playState_ == kPaused && playback_) {
    playback_->resume();
    setPlayState(kPlaying);
    return;
  }
  // Stopped or never started: from the beginning.
  if (!url_.isEmpty()) {
    closePlayback();
    open();
  }
}

void VideoPlayer::pause() {
  if (playState_ != kPlaying || !playback_) return;
  playback_->pause();
  setPlayState(kPaused);
}

void VideoPlayer::stop() {
  if (!playback_) return;
  closePlayback();
  setPlayState(kStopped);
}

double VideoPlayer::currentPosition() {
  // If this finds the end, the playback is closed and the position reads 0, not the file's length.
  checkEnd();
  return playback_ ? std::max(playback_->clock(), 0.0) : 0.0;
}

int VideoPlayer::playState() {
  checkEnd();
  return playState_;
}

void VideoPlayer::setVolume(int volume) {
  volume_ = std::clamp(volume, 0, 100);
  if (playback_) playback_->setVolume(volume_);
}

void VideoPlayer::setAudioDevice(int device) {
  audioDevice_ = device;
  // Device 0 is only remembered for the next open; the sound of an open video stays where it is.
  if (playback_ && device > 0 && !playback_->moveToDevice(device))
    Log::error(QStringLiteral("Video: cannot move the sound to device %1").arg(device));
}

void VideoPlayer::checkEnd() {
  // The state follows the clock, which a stepped device moves between ticks; reading the state
  // must see the end at once. Handlers of the state event may read it again.
  if (checkingEnd_ || playState_ != kPlaying || !playback_) return;
  // Has to come before ended(), which stays false until the decoder has finished the queue: on a
  // stepped clock this call waits up to a second for the decoder to catch up.
  takeDuePicture();
  if (!playback_->ended()) return;
  checkingEnd_ = true;
  // Closed before the event, so a handler that sets a new URL keeps the playback it opens.
  closePlayback();
  setPlayState(kStopped);
  checkingEnd_ = false;
}

void VideoPlayer::takeDuePicture() {
  if (!playback_) return;
  if (std::optional<QImage> due = playback_->takeDue()) {
    picture_ = std::move(*due);
    update();
  }
}

void VideoPlayer::tick() {
  if (!playback_) return;
  takeDuePicture();
  if (!bar_->isHidden()) bar_->setPosition(playback_->clock(), playback_->duration());
  // Comes last because it may destroy the playback that the lines above use.
  checkEnd();
}

void VideoPlayer::seek(double seconds) {
  if (!playback_) return;
  // A paused video stays paused at the new place.
  playback_->seek(seconds, playState_ == kPlaying);
  picture_ = QImage();
  // The seek has already decoded pictures ahead, so the one at the target can show without waiting
  // for the timer.
  tick();
}

void VideoPlayer::setUiMode(const QString& mode) {
  uiMode_ = mode;
  layoutChildren();
}

void VideoPlayer::setStretchToFit(bool stretch) {
  stretchToFit_ = stretch;
  layoutChildren();
}

void VideoPlayer::layoutChildren() {
  const bool showBar = uiMode_ == QLatin1String("full");
  bar_->setVisible(showBar);
  if (showBar) bar_->setGeometry(0, height() - VideoControlBar::kHeight, width(), VideoControlBar::kHeight);
  // Applies to pictures decoded from now on; those already queued keep their old size and are
  // scaled when painted.
  if (playback_) playback_->setPictureSize(pictureRect().size());
  update();
}

QRect VideoPlayer::pictureRect() const {
  QRect area = rect();
  if (uiMode_ == QLatin1String("full")) area.setHeight(std::max(0, area.height() - VideoControlBar::kHeight));
  if (area.isEmpty()) return {};
  QSize size = playback_ ? playback_->displaySize() : picture_.size();
  if (size.isEmpty()) return area;
  // In an 800x600 area a 1920x1080 video shrinks to 800x450 at y 75, while a 640x360 one keeps its
  // size at (80, 120) unless stretching is on.
  if (stretchToFit_ || size.width() > area.width() || size.height() > area.height())
    size = size.scaled(area.size(), Qt::KeepAspectRatio);
  return QRect(area.x() + (area.width() - size.width()) / 2, area.y() + (area.height() - size.height()) / 2,
               size.width(), size.height());
}

void VideoPlayer::paintEvent(QPaintEvent*) {
  // A paint (or a grab) shows the picture due at this moment of the clock.
  if (playback_) {
    // Does not go through takeDuePicture(), whose update() would schedule another paint from
    // within this one.
    if (std::optional<QImage> due = playback_->takeDue()) picture_ = std::move(*due);
  }

  QPainter painter(this);
  painter.fillRect(rect(), Qt::black);
  if (!picture_.isNull()) {
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(pictureRect(), picture_);
  }
}

void VideoPlayer::resizeEvent(QResizeEvent*) { layoutChildren(); }

void VideoPlayer::contextMenuEvent(QContextMenuEvent* event) {
  // Accepted even when the menu is off, so the event does not pass on to the parent widget.
  event->accept();
  if (!enableContextMenu_) return;
  QMenu menu(this);
  if (playState_ == kPlaying)
    menu.addAction(tr("Pause"), this, [this] { pause(); });
  else
    menu.addAction(tr("Play"), this, [this] { play(); });
  menu.addAction(tr("Stop"), this, [this] { stop(); })->setEnabled(playback_ != nullptr);
  // Runs its own event loop, so the timer goes on and the video may end while the menu is open;
  // pause() and stop() check for a playback themselves.
  menu.exec(event->globalPos());
}

void VideoPlayer::setFullScreen(bool fullScreen) {
  if (fullScreen == fullScreen_) return;
  fullScreen_ = fullScreen;
  if (fullScreen) {
    // Read before setParent() makes a new window, so full screen opens on the screen the panel is
    // on.
    QScreen* screen = this->screen();
    panel_ = parentWidget();
    panelGeometry_ = geometry();
    // A window of its own that the panel still owns, so it goes with the panel.
    setParent(panel_, Qt::Window | Qt::FramelessWindowHint);
    if (screen) {
      setScreen(screen);
      setGeometry(screen->geometry());
    }
    showFullScreen();
  } else {
    setParent(panel_, Qt::Widget);
    // Leaving for a window of its own took the widget out of the panel's layout, so it is added
    // again.
    if (panel_ && panel_->layout()) panel_->layout()->addWidget(this);
    setGeometry(panelGeometry_);
    // setParent() hides a widget, so it must be shown again.
    show();
  }
  layoutChildren();
}
