#pragma once
// The library as the screen shows it: the library browser and the song list.
// The library's partners do their screen work through this and never hold the
// window; the main window implements it. GUI thread only.

#include <QList>
#include <QString>
#include <optional>

#include "core/TSong.h"

class PlayCountIndex;

class LibraryViews {
 public:
  virtual ~LibraryViews() = default;

  // The browser's cover reader is stopped and its thread has ended.
  virtual void StopCoverReader() = 0;
  // The browser repaints once, at the outermost end of a batch of changes.
  virtual void BeginBrowserUpdate() = 0;
  virtual void EndBrowserUpdate() = 0;
  // The song list shows nothing and the browse cover window is parked.
  virtual void ClearSongList() = 0;
  // The song chosen in the browser and marked in the song list.
  virtual void SelectSong(const TSongPtr& song) = 0;
  // Every song of the browser whose texts hold text.
  virtual QList<TSongPtr> FindSongsMatching(const QString& text) = 0;
  // A random pick of the browser, chosen there as the user would; inShown
  // keeps to the sub-library shown. None when the library is empty.
  virtual std::optional<QList<TSongPtr>> RandomAlbum(bool inShown) = 0;
  virtual TSongPtr RandomSong(bool inShown) = 0;
  virtual TSongPtr RandomMovie(bool inShown) = 0;
  // The play counts the song list shows beside its songs.
  virtual PlayCountIndex& PlayCounts() = 0;
  // The song list's pre-listen buttons shown or hidden.
  virtual void ShowPreviewButtons(bool on) = 0;
  // The queue, the browser and the song list painted again (a cover changed).
  virtual void RepaintLists() = 0;
};
