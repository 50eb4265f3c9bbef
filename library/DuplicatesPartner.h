#pragma once
// What the duplicates finder reaches outside its window: the library's songs
// and play counts, the song that plays, and the main window's library edits.
// The main window implements it; until it attaches, the finder knows no
// library.

#include <QStringList>
#include <vector>

#include "core/TSong.h"

class PlayCountIndex;

class DuplicatesPartner {
 public:
  virtual ~DuplicatesPartner() = default;

  // --- The library ---------------------------------------------------------------
  // Every song the library holds, taken on the GUI thread: a search works on this copy.
  virtual std::vector<TSongPtr> AllSongs() = 0;
  // The songs the library's "All" view shows (the progress bar's maximum).
  virtual int VisibleSongCount() = 0;
  // The play counts by path, for the popularity column; null while there are none.
  virtual PlayCountIndex* PlayCounts() = 0;
  // The song plays now: its file is never deleted, its entry stays.
  virtual bool IsCurrentSong(const TSongPtr& song) = 0;

  // --- The main window's library edits --------------------------------------------
  // Takes the song out of the play queue and the library; false for the playing
  // song or one the library does not hold (logged).
  virtual bool RemoveSong(const TSongPtr& song) = 0;
  // Every library root's folder, checked or not.
  virtual QStringList RootPaths() = 0;
  // Moves the song's file below targetFolder, keeping its path relative to its
  // root; the song leaves the library. False when nothing was moved (logged).
  virtual bool MoveSingleSong(const TSongPtr& song, const QStringList& rootFolders, const QString& targetName,
                              const QString& targetFolder) = 0;
  // The library browser's update bracket and its sorting, around a batch of moves.
  virtual void BeginLibraryUpdate() = 0;
  virtual void EndLibraryUpdate() = 0;
  virtual void SortLibrary() = 0;
  // Writes the library file and refills the playlist manager's view.
  virtual void ExportLibrary() = 0;
};
