#pragma once
// The main window as the library's partners reach it beyond the lists: the
// queue's hint, the balloon, the playlist manager's window and the one-second
// tick that reads the library. The main window implements it. GUI thread only.

#include <QString>

class TBalloonHint;
class TPlaylistManagerForm;

class LibraryWindow {
 public:
  virtual ~LibraryWindow() = default;

  // The hint over the queue; image "0" shows none.
  virtual void ShowQueueHint(const QString& title, const QString& text, const QString& image, qint64 ms) = 0;
  // The one balloon every window uses; null before the window made it.
  virtual TBalloonHint* HintBalloon() const = 0;
  // The playlist manager, made on first use and then given its partners.
  virtual TPlaylistManagerForm* PlaylistManager() = 0;
  // Stops the one-second tick, waiting for a running one; true when it ran.
  virtual bool StopTick() = 0;
  virtual void RestoreTick(bool wasRunning) = 0;
};
