#pragma once
// What the playlist manager asks of the running player: the library's songs
// and roots, the play queue and the playing song. The main window implements
// it; until it attaches, the manager knows no library and no queue.

#include <QString>
#include <QStringList>

#include "core/TSong.h"

class PlaylistQueue;
class TRefreshForm;

class PlaylistPartners {
 public:
  virtual ~PlaylistPartners() = default;

  // The library's song of exactly that file name, or none.
  virtual TSongPtr LibrarySong(const QString& path) = 0;
  // A new song made from an existing file that is no library song; none when that fails.
  virtual TSongPtr SongFromFile(const QString& path) = 0;
  // Every library root, checked or not, and their names (same indexes).
  virtual QStringList RootPaths() = 0;
  virtual QStringList RootNames() = 0;
  // The song's play time in seconds, measured and cached when unknown; 0 when it cannot be.
  virtual int SongDuration(const TSongPtr& song) = 0;
  // The player's queue; none before it exists.
  virtual PlaylistQueue* Queue() = 0;
  // The queue's hint for a song whose file is gone.
  virtual void ShowMissingFileInfo(const TSongPtr& song) = 0;
  // Whether a song, a fade or a video is sounding now.
  virtual bool SomethingPlaying() = 0;
  // Ends the current song so that the queue's first song follows.
  virtual void NextSong() = 0;
  virtual void StopRadio(bool hidePanel) = 0;
  // The play-count list's file names, least played first.
  virtual QStringList PlayedFiles() = 0;
  // The progress panel a copy to a device shows; none leaves the copy without one.
  virtual TRefreshForm* ProgressPanel() = 0;
};
