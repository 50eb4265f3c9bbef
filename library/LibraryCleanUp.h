#pragma once
// Empties the whole library or one root's part of it before a rebuild, a root
// deletion or a re-import, after stopping everything that reads it.

#include <functional>

class ImportState;
class LibraryScan;
class LibraryTarget;
class TImportThread;

struct LibraryCleanUpHooks {
  std::function<bool()> stopSecondTimer;  // returns whether it ran
  std::function<void(bool running)> restoreSecondTimer;
  std::function<void()> stopReaders;      // cover thread, playlist manager's thread
  std::function<void()> stopCurrentSong;  // next song, then forget the current one
  std::function<void()> beginUpdate;
  std::function<void()> endUpdate;
  std::function<void()> clearHistoryAndQueue;  // the queue under its lock
  std::function<void()> freePreview;           // when the preview switch is on
  std::function<void()> clearSongList;         // and park the cover window
  // The tree: Clear(true) for -1, RemoveSubLibrary(i, true) or ClearSubLibrary(i).
  std::function<void(int rootIndex, bool remove)> clearTree;
  std::function<void()> clearPlayedSongs;
  std::function<void()> reloadPlaylist;  // the random playlist
  std::function<void()> refreshPlaylistManager;
};

namespace LibraryCleanUp {
void CleanUpSongs(int rootIndex, bool remove, const LibraryCleanUpHooks& hooks);

// The library's part of the clean-up at exit, after ApplicationClosing is set:
// ends and joins a running import and scan (either may be none), then writes
// the library file, which a library left incomplete never overwrites.
// True when the file was written.
bool CleanUpAtExit(TImportThread* importThread, LibraryScan* scan, LibraryTarget& library,
                   ImportState& state);
}  // namespace LibraryCleanUp
