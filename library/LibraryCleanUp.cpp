/*
 * Empties the library in a fixed order, from stopping its readers to clearing the tree, and at
 * exit ends background work before the library file is written.
 */
#include "library/LibraryCleanUp.h"

#include "core/LibraryScanMode.h"
#include "library/LibraryCleanUpPartners.h"
#include "library/LibraryExport.h"
#include "library/LibraryScan.h"
#include "library/TImportThread.h"
#include "platform/log/Log.h"

namespace LibraryCleanUp {

void CleanUpSongs(int rootIndex, bool remove, LibraryCleanUpPartners& partners) {
  Log::MethodScope scope(QStringLiteral("CleanUpSongs"));
  Log::message(QStringLiteral("CleanUpSongs: index=<%1>, remove=<%2>")
                   .arg(rootIndex)
                   .arg(remove ? QStringLiteral("True") : QStringLiteral("False")));
  const bool timerRan = partners.StopSecondTimer();
  // The readers are waited for and the current song is ended before ClearTree frees the songs they
  // may still be using.
  partners.StopReaders();
  partners.StopCurrentSong();
  partners.BeginUpdate();
  // The lists that hold library songs are emptied before the tree, so none still shows or queues a
  // song that has left it.
  partners.ClearHistoryAndQueue();
  partners.FreePreview();
  partners.ClearSongList();
  partners.ClearTree(rootIndex, remove);
  partners.ClearPlayedSongs();
  Log::message(QStringLiteral("CleanUpSongs: Done"));
  partners.EndUpdate();
  // A scan refills the library right after; the playlist waits for it.
  if (LibraryScanMode == 0) {
    partners.ReloadPlaylist();
    partners.RefreshPlaylistManager();
  }
  partners.RestoreSecondTimer(timerRan);
}

bool CleanUpAtExit(TImportThread* importThread, LibraryScan* scan, LibraryTarget& library,
                   ImportState& state) {
  Log::MethodScope scope(QStringLiteral("CleanUpAtExit"));
  // Import and scan must both have ended before the export walks the tree, or it could change
  // underneath.
  if (importThread) importThread->StopAndWait(state);
  if (scan) scan->StopAndWait();
  return LibraryExport::ExportLibrary(library, state);
}

}  // namespace LibraryCleanUp
