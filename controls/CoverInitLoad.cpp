#include "controls/CoverInitLoad.h"

#include <chrono>
#include <exception>

#include "controls/CoverCacheLock.h"
#include "controls/CoverLoadWork.h"
#include "controls/LibraryFillProbe.h"
#include "controls/TCoverThread.h"
#include "core/ProcessValues.h"
#include "platform/log/Log.h"
#include "platform/memory/ReturnUnusedMemory.h"

namespace {
bool goOn(const TCoverThread& thread) { return thread.IsRunning() && !ApplicationClosing; }

void walkSongs(TCoverThread& thread, const CoverLoadWork& work) {
  for (const TSongPtr& song : work.songs) {
    if (!goOn(thread)) return;
    try {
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
