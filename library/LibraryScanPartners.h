#pragma once
// What a folder scan reaches outside the library: the readers it stops, the
// song list, the queue a refresh takes vanished songs out of, the playlist
// manager and the settings dialog. The main window implements it.

#include <QString>

#include "core/TSong.h"
#include "library/ImportSongStop.h"

// The import is part of it: it stops the song playing before it files again.
class LibraryScanPartners : public ImportSongStop {
 public:
  virtual ~LibraryScanPartners() = default;

  // The layout the library files songs in (TLibrarySortMode).
  virtual int SortMode() const = 0;
  // The browser's cover thread, the playlist manager's library thread and the preview stream.
  virtual void StopReaders() = 0;
  // Empties the song list and parks the cover window before the tree changes.
  virtual void ClearSongList() = 0;
  // The song sounding now is never taken out of the library.
  virtual bool IsCurrentSong(const TSongPtr& song) = 0;
  // A refresh holds the queue lock while it removes songs.
  virtual void LockQueue() = 0;
  virtual void UnlockQueue() = 0;
  // Called with the queue lock held; a song not queued is left alone.
  virtual void RemoveFromQueue(const TSongPtr& song) = 0;
  virtual void RefreshPlaylistManager() = 0;
  // The scan is over: the settings dialog's controls come back.
  virtual void AfterScan() = 0;
  // A bubble for the operator: title, text.
  virtual void Hint(const QString& title, const QString& text) = 0;
};
