#pragma once
// What emptying the library reaches outside it: the tick, the threads that
// read the library, the playing song, the lists holding library songs and the
// playlist manager. The main window implements it; every step is one member,
// so a forgotten step stops the build instead of being skipped.

class LibraryCleanUpPartners {
 public:
  virtual ~LibraryCleanUpPartners() = default;

  // Stops the one-second timer; true when it was running.
  virtual bool StopSecondTimer() = 0;
  virtual void RestoreSecondTimer(bool wasRunning) = 0;
  // The browser's cover thread and the playlist manager's library thread, waited for.
  virtual void StopReaders() = 0;
  // Ends the current song and forgets it.
  virtual void StopCurrentSong() = 0;
  // The library browser's update bracket.
  virtual void BeginUpdate() = 0;
  virtual void EndUpdate() = 0;
  // The play history, and the queue under its lock.
  virtual void ClearHistoryAndQueue() = 0;
  virtual void FreePreview() = 0;
  // Empties the song list and parks the cover window, which may show a library song.
  virtual void ClearSongList() = 0;
  // rootIndex -1: every sub-library; else that root's sub-library is removed
  // (remove) or emptied. The songs are freed either way.
  virtual void ClearTree(int rootIndex, bool remove) = 0;
  // The songs played since the start, which random play avoids.
  virtual void ClearPlayedSongs() = 0;
  // The random playlist, read again against the changed library.
  virtual void ReloadPlaylist() = 0;
  // The playlist manager's library view.
  virtual void RefreshPlaylistManager() = 0;
};
