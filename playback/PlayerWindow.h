#pragma once
// What the playback draws: the info text, the queue's hint bubble and the message boxes, the
// song-position slider, the pause caption, the video panel, the karaoke and cover windows, the
// second monitor, the song list and the radio panel. Nothing here decides anything; what the
// playback reads or asks beyond the screen comes through PlayerInputs. The main window implements
// it through an adapter; tests give the playback a fake, so a missing member stops the build
// instead of leaving a step silently undone.

#include <QList>
#include <QString>

#include "core/TSong.h"

class MediaPlayerControl;
class RadioPanelWindow;

class PlayerWindow {
 public:
  virtual ~PlayerWindow() = default;

  // --- Texts ---------------------------------------------------------------------------------
  virtual void SetInfo(const QString& text) = 0;
  // The queue's general bubble: title, text, picture ("0" none), time in ms.
  virtual void ShowQueueHint(const QString& title, const QString& text, const QString& image, qint64 ms) = 0;
  // The message box: text, caption, flags.
  virtual void ShowMessage(const QString& text, const QString& caption, int flags) = 0;
  virtual void SetPauseCaption(const QString& caption) = 0;

  // --- The song-position slider, in bytes ---------------------------------------------------------
  virtual qint64 SliderPosition() = 0;
  virtual void SetSliderPosition(qint64 position) = 0;
  virtual void SetSliderMaximum(qint64 maximum) = 0;

  // --- Video ---------------------------------------------------------------------------------------
  virtual void ShowVideoPanel() = 0;
  virtual void HideVideoPanel() = 0;
  virtual void UpdateFullScreenVideoButton() = 0;
  // Starts a video on the second-monitor window; false when that player did not take it.
  virtual bool PlayVideoOnSecondMonitor(const QString& path, int volume, bool showControls) = 0;
  // An audio song starts: the second-monitor window hides its player and shows its spectrum.
  virtual void SecondMonitorToSpectrum() = 0;
  // The second-monitor player's volume (the main player's is set by the playback itself).
  virtual void SetSecondMonitorVolume(int volume) = 0;
  // The second-monitor window's player; null when there is none (deleted at exit).
  virtual MediaPlayerControl* SecondMonitorPlayer() = 0;

  // --- Karaoke, covers and lists -------------------------------------------------------------------
  // Opens the song's graphics in the karaoke window and shows it on its monitor.
  virtual void ShowKaraokeWindow(const TSongPtr& song) = 0;
  // Closes the karaoke graphics and parks the window.
  virtual void ParkKaraoke() = 0;
  // The karaoke window's pause button: yellow text while paused.
  virtual void ShowKaraokePaused(bool paused) = 0;
  virtual void ParkCoverWindow() = 0;
  // The now-playing cover window shows the song.
  virtual void DisplayCover(const TSongPtr& song, int mode) = 0;
  // The song list repaints its play counts.
  virtual void RefreshSongList() = 0;
  // Drops the song's covers the queue had cached.
  virtual void DropQueueCovers(const TSongPtr& song) = 0;

  // --- The radio panel ---------------------------------------------------------------------------
  virtual bool RadioPanelVisible() = 0;
  // The radio panel and its station tree, for radio mode.
  virtual RadioPanelWindow& RadioPanel() = 0;

  // --- The song list, as the queue commands see it ---------------------------------------------------
  enum class ListKind { Other, SongList, LibraryBrowser };
  // The list the guest used last.
  virtual ListKind LastActiveList() = 0;
  // The song list's selected song; null when none is.
  virtual TSongPtr SelectedListSong() = 0;
  // The songs the song list shows, in their order.
  virtual QList<TSongPtr> ShownListSongs() = 0;
  // The song list picks its selected song, as a guest's tap on it does.
  virtual void PickSelectedListSong() = 0;

  // --- The credit keys ------------------------------------------------------------------------------
  // The overlay message window shows text for seconds (shown if hidden).
  virtual void ShowCreditMessage(const QString& text, int seconds) = 0;
};
