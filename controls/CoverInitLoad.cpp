#include "controls/CoverInitLoad.h"

#include <chrono>
#include <exception>
#include <optional>

#include "controls/CoverCacheLock.h"
#include "controls/CoverLoadWork.h"
#include "controls/LibraryFillProbe.h"
#include "controls/TCoverThread.h"
#include "core/ProcessValues.h"
#include "platform/files/RegularFile.h"
#include "platform/log/Log.h"
#include "platform/memory/ReturnUnusedMemory.h"

namespace {
// A library whose disk is gone would otherwise log every song's failed cover
// read, and the ring would lose the start of the run.
constexpr int kMissingFilesLogged = 5;

bool goOn(const TCoverThread& thread) { return thread.IsRunning() && !ApplicationClosing; }

bool fileMissing(const TSongPtr& song) {
  return song && !song->IsSpotify() && !RegularFile::IsRegular(song->GetFileName());
}

void walkSongs(TCoverThread& thread, const CoverLoadWork& work) {
  int missing = 0;
  for (const TSongPtr& song : work.songs) {
    if (!goOn(thread)) break;
    try {
      const bool quiet = fileMissing(song) && ++missing > kMissingFilesLogged;
      std::optional<Log::ThreadQuietScope> quietLines;
      if (quiet) quietLines.emplace();
      CoverCacheLock lock(*work.covers);
      work.covers->GetCover(song, work.coverSize);
    } catch (const std::exception& e) {
      Log::message(QStringLiteral("CoverInitLoad: Exception caught refreshing covers - Song=<%1>. Error=")
                       .arg(song ? song->GetFileName() : QString()) +
                   QString::fromLocal8Bit(e.what()));
    }
    while (work.playlistFill && work.playlistFill->IsLibraryFillShowing() && goOn(thread)) {
      thread.PauseUnlessStopped(std::chrono::milliseconds(work.waitMs));
    }
  }
  if (missing > kMissingFilesLogged) {
    Log::message(
        QStringLiteral("CoverInitLoad: %1 song files not found; the cover reads of the first %2 logged")
            .arg(missing)
            .arg(kMissingFilesLogged));
  }
}
}  // namespace

void CoverInitLoad(TCoverThread& thread, const CoverLoadWork& work) {
  Log::message(QStringLiteral("CoverInitLoad: Started"));
  if (!work.covers) return;
  walkSongs(thread, work);
  // A walk over a large library leaves its heap full of what it freed (file names, tag
  // readers, log lines): give the free pages back, so memory after the walk is what it keeps.
  ReturnUnusedMemory();
}
