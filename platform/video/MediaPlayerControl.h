#pragma once
// A media player control as the main window and the second-monitor window use it: properties,
// transport, states and the two state events. The real player is VideoPlayer; tests put a
// scripted double behind the same interface.

#include <QString>
#include <QWidget>

#include "platform/video/MediaPlayerControls.h"
#include "platform/video/MediaPlayerSettings.h"

class MediaPlayerControl : public QWidget {
  Q_OBJECT
 public:
  // playState values.
  static constexpr int kUndefined = 0;
  static constexpr int kStopped = 1;
  static constexpr int kPaused = 2;
  static constexpr int kPlaying = 3;
  static constexpr int kReady = 10;
  // openState once a file is open; 0 while none is (a new URL closes the old file first).
  static constexpr int kMediaOpen = 13;

  explicit MediaPlayerControl(QWidget* parent = nullptr) : QWidget(parent) {}

  // Setting the URL stops what plays, opens the file and starts it.
  virtual void setURL(const QString& url) = 0;
  virtual QString URL() const = 0;
  virtual void setFullScreen(bool fullScreen) = 0;
  virtual bool fullScreen() const = 0;
  virtual void setEnableContextMenu(bool enable) = 0;
  virtual bool enableContextMenu() const = 0;
  // "full": the player's own control bar; "none": the picture only.
  virtual void setUiMode(const QString& mode) = 0;
  virtual QString uiMode() const = 0;
  virtual void setStretchToFit(bool stretch) = 0;
  virtual bool stretchToFit() const = 0;

  virtual MediaPlayerControls& controls() = 0;
  virtual MediaPlayerSettings& settings() = 0;

  virtual int playState() = 0;
  virtual int openState() const = 0;

 signals:
  void OnOpenStateChange(int newState);
  void OnPlayStateChange(int newState);
};
