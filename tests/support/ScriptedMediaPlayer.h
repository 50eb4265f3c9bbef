#pragma once
// A media player control whose behaviour the test scripts: the failures and stuck states no real
// file produces. Stands in for VideoPlayer wherever a test places a player (play loop, main
// window). Header-only; a test program that uses it links qv_platform_video.

#include <QStringList>
#include <stdexcept>

#include "platform/video/MediaPlayerControl.h"

class ScriptedMediaPlayer : public MediaPlayerControl,
                            public MediaPlayerControls,
                            public MediaPlayerSettings {
 public:
  // --- the script
  // Set-up calls (stretchToFit, the one the main window makes at construction) throw this text.
  QString failSetUpWith;
  // The player stays in this play state whatever it is told (0 = follows the commands).
  int stuckInState = 0;
  // A URL opens unless it is in this list; an unopened one goes to state 1 without 13.
  QStringList unplayable;
  // Every call in order, e.g. "URL=/a.mkv", "play", "volume=50".
  QStringList calls;

  explicit ScriptedMediaPlayer(QWidget* parent = nullptr) : MediaPlayerControl(parent) {}

  // The test moves the file on, or ends it.
  void setPosition(double seconds) { position_ = seconds; }
  void finish() { changePlayState(kStopped); }

  // --- MediaPlayerControl
  void setURL(const QString& url) override {
    calls << QStringLiteral("URL=") + url;
    url_ = url;
    if (playState_ == kPlaying || playState_ == kPaused) changePlayState(kStopped);
    if (openState_ != 0) {
      openState_ = 0;
      emit OnOpenStateChange(openState_);
    }
    if (url.isEmpty()) return;
    if (unplayable.contains(url)) {
      changePlayState(kStopped);
      return;
    }
    position_ = 0.0;
    openState_ = kMediaOpen;
    emit OnOpenStateChange(openState_);
    changePlayState(kPlaying);
  }
  QString URL() const override { return url_; }
  void setFullScreen(bool on) override {
    calls << QStringLiteral("fullScreen=%1").arg(on);
    fullScreen_ = on;
  }
  bool fullScreen() const override { return fullScreen_; }
  void setEnableContextMenu(bool on) override {
    calls << QStringLiteral("enableContextMenu=%1").arg(on);
    contextMenu_ = on;
  }
  bool enableContextMenu() const override { return contextMenu_; }
  void setUiMode(const QString& mode) override {
    calls << QStringLiteral("uiMode=") + mode;
    uiMode_ = mode;
  }
  QString uiMode() const override { return uiMode_; }
  void setStretchToFit(bool on) override {
    calls << QStringLiteral("stretchToFit=%1").arg(on);
    if (!failSetUpWith.isEmpty()) throw std::runtime_error(failSetUpWith.toStdString());
    stretch_ = on;
  }
  bool stretchToFit() const override { return stretch_; }
  MediaPlayerControls& controls() override { return *this; }
  MediaPlayerSettings& settings() override { return *this; }
  int playState() override { return stuckInState != 0 ? stuckInState : playState_; }
  int openState() const override { return openState_; }

  // --- controls
  void play() override {
    calls << QStringLiteral("play");
    if (!url_.isEmpty()) changePlayState(kPlaying);
  }
  void pause() override {
    calls << QStringLiteral("pause");
    if (playState_ == kPlaying) changePlayState(kPaused);
  }
  void stop() override {
    calls << QStringLiteral("stop");
    if (playState_ == kPlaying || playState_ == kPaused) changePlayState(kStopped);
  }
  double currentPosition() override { return playState_ == kStopped ? 0.0 : position_; }

  // --- settings
  void setVolume(int volume) override {
    calls << QStringLiteral("volume=%1").arg(volume);
    volume_ = volume;
  }
  int volume() const override { return volume_; }

 private:
  void changePlayState(int state) {
    if (stuckInState != 0 || state == playState_) return;
    playState_ = state;
    emit OnPlayStateChange(state);
  }

  QString url_;
  QString uiMode_ = QStringLiteral("full");
  bool fullScreen_ = false;
  bool contextMenu_ = true;
  bool stretch_ = false;
  int volume_ = 100;
  int playState_ = kUndefined;
  int openState_ = 0;
  double position_ = 0.0;
};
