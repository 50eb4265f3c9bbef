#pragma once
// The media player control: plays a video file inside its widget, with its sound on the player's
// audio layer. Pictures are decoded on a thread of the playback and painted here at the clock of
// the sound channel.

#include <QImage>
#include <QPointer>
#include <QRect>
#include <QTimer>
#include <memory>

#include "platform/video/MediaPlayerControl.h"

class VideoControlBar;
class VideoPlayback;

class VideoPlayer : public MediaPlayerControl, private MediaPlayerControls, private MediaPlayerSettings {
  Q_OBJECT
 public:
  explicit VideoPlayer(QWidget* parent = nullptr);
  // Stops decoding and joins the decoding thread.
  ~VideoPlayer() override;

  void setURL(const QString& url) override;
  QString URL() const override { return url_; }
  void setFullScreen(bool fullScreen) override;
  bool fullScreen() const override { return fullScreen_; }
  void setEnableContextMenu(bool enable) override { enableContextMenu_ = enable; }
  bool enableContextMenu() const override { return enableContextMenu_; }
  void setUiMode(const QString& mode) override;
  QString uiMode() const override { return uiMode_; }
  void setStretchToFit(bool stretch) override;
  bool stretchToFit() const override { return stretchToFit_; }

  MediaPlayerControls& controls() override { return *this; }
  MediaPlayerSettings& settings() override { return *this; }

  int playState() override;
  int openState() const override { return openState_; }

  // The audio device the sound plays on (0: the creating thread's current device). A playing
  // video's sound moves at once; the playback engine calls this when its output moves, before it
  // frees the old device.
  void setAudioDevice(int device);

  // Where the picture is drawn in the widget.
  QRect pictureRect() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  // MediaPlayerControls
  void play() override;
  void pause() override;
  void stop() override;
  double currentPosition() override;
  // MediaPlayerSettings
  void setVolume(int volume) override;
  int volume() const override { return volume_; }

  void open();
  void closePlayback();
  void setPlayState(int state);
  void setOpenState(int state);
  // Follows the clock: takes the due picture and notices the end of the file.
  void tick();
  void takeDuePicture();
  void checkEnd();
  void seek(double seconds);
  void layoutChildren();

  QString url_;
  bool fullScreen_ = false;
  bool enableContextMenu_ = true;
  QString uiMode_ = QStringLiteral("full");
  bool stretchToFit_ = false;
  int volume_ = 100;
  int audioDevice_ = 0;
  int playState_ = kUndefined;
  int openState_ = 0;
  bool checkingEnd_ = false;

  std::unique_ptr<VideoPlayback> playback_;
  QImage picture_;
  QTimer clockTimer_;
  VideoControlBar* bar_;

  // Full screen: where the widget came from.
  QPointer<QWidget> panel_;
  QRect panelGeometry_;
};
