#pragma once
// The karaoke window: the CD+G graphics of the playing song stretched over a
// monitor, under a thin bar with buttons to hide the window, skip to the next
// song and pause, and a pitch slider. Created once by the object factory,
// which also deletes it at exit; it has no Qt parent, so nothing else deletes
// it. The play loop opens each karaoke song's graphics here, and the 60 ms
// tick draws them up to the song's position.

#include <QSize>
#include <QWidget>
#include <memory>

#include "playback/karaoke/CdgDecoder.h"

namespace Ui {
class TKaraokeForm;
}

class KaraokePartner;
class QKeyEvent;

class TKaraokeForm : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kTopPanelHeight = 35;

  explicit TKaraokeForm(QWidget* owner = nullptr);
  ~TKaraokeForm() override;

  // The main window, bound for as long as it lives; null: the buttons do nothing.
  void SetPartner(KaraokePartner* partner) { partner_ = partner; }
  KaraokePartner* Partner() const { return partner_; }

  // The size the screen is stretched to (the monitor's width and its height
  // less 20), set again for each song so a window on another monitor fits.
  void InitCdgScreen(int width, int height);
  // Opens the graphics at path, in whatever case its name is written beside
  // the song, and puts the pitch back to 0. False when it cannot be read: the
  // window then shows its cleared screen while the song plays.
  bool OpenCdgFile(const QString& path);
  // No graphics any more; the screen is cleared.
  void CloseCdgFile();
  // Decodes the graphics up to the song's position and draws them.
  void RenderCdgUntil(double seconds);
  // The pause button's text: yellow while the song is paused, black again when it plays on.
  void ShowPaused(bool paused);

  int PacketCount() const { return decoder_.PacketCount(); }
  QSize OutputSize() const;
  const CdgDecoder& Decoder() const { return decoder_; }
  QString OpenError() const { return decoder_.Error(); }

 public slots:
  void KaraokeHideButtonClick();
  void KaraokeStopButtonClick();
  void KaraokePauseButtonClick();
  void pitchTrackBarPositionChanged(int position);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Ctrl+N and Ctrl+P; true when the key was taken.
  bool FormKeyDown(QKeyEvent* event);

  std::unique_ptr<Ui::TKaraokeForm> ui_;
  KaraokePartner* partner_ = nullptr;
  CdgDecoder decoder_;
  int heightBeforeHide_ = 0;
};
