#include "library/LibraryCleanUp.h"

#include "core/LibraryScanMode.h"
#include "library/LibraryExport.h"
#include "library/LibraryScan.h"
#include "library/TImportThread.h"
#include "platform/log/Log.h"

namespace LibraryCleanUp {

void CleanUpSongs(int rootIndex, bool remove, const LibraryCleanUpHooks& hooks) {
  Log::MethodScope scope(QStringLiteral("CleanUpSongs"));
  Log::message(QStringLiteral("CleanUpSongs: index=<%1>, remove=<%2>")
                   .arg(rootIndex)
                   .arg(remove ? QStringLiteral("True") : QStringLiteral("False")));
  const bool timerRan = hooks.stopSecondTimer ? hooks.stopSecondTimer() : false;
  if (hooks.stopReaders) hooks.stopReaders();
  if (hooks.stopCurrentSong) hooks.stopCurrentSong();
  if (hooks.beginUpdate) hooks.beginUpdate();
  if (hooks.clearHistoryAndQueue) hooks.clearHistoryAndQueue();
  if (hooks.freePreview) hooks.freePreview();
  if (hooks.clearSongList) hooks.clearSongList();
  if (hooks.clearTree) hooks.clearTree(rootIndex, remove);
  if (hooks.clearPlayedSongs) hooks.clearPlayedSongs();
  Log::message(QStringLiteral("CleanUpSongs: Done"));
  if (hooks.endUpdate) hooks.endUpdate();
  // A scan refills the library right after; the playlist waits for it.
  if (LibraryScanMode == 0) {
    if (hooks.reloadPlaylist) hooks.reloadPlaylist();
    if (hooks.refreshPlaylistManager) hooks.refreshPlaylistManager();
  }
  if (hooks.restoreSecondTimer) hooks.restoreSecondTimer(timerRan);
}

bool CleanUpAtExit(TImportThread* importThread, LibraryScan* scan, LibraryTarget& library,
                   ImportState& state) {
  Log::MethodScope scope(QStringLiteral("CleanUpAtExit"));
  if (importThread) importThread->StopAndWait(state);
  if (scan) scan->StopAndWait();
  return LibraryExport::ExportLibrary(library, state);
}

}  // namespace LibraryCleanUp
