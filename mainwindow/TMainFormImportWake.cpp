// The tick notices the end of the import as soon as it happens: the state
// machine and the order of its steps stay the tick's, only the wait for the
// next second goes.

#include <QMetaObject>
#include <QTimer>

#include "core/ProcessValues.h"
#include "library/ImportState.h"
#include "mainwindow/MainLibrary.h"
#include "mainwindow/TMainForm.h"
#include "platform/audio/FfmpegLibraries.h"

void TMainForm::WakeTickOnImportStates() {
  // Set before any import or scan runs; called on the thread that changed the
  // state, so the tick is queued to this window's thread. A window gone by
  // then drops the call.
  library_->State().onChanged = [this](int, int to) {
    // Ready: the decoders' libraries are opened now, off the start and before
    // a guest's first song needs them.
    if (to == ImportState::kApplicationReady) FfmpegLibraries::PreloadInBackground();
    if (to != ImportState::kImportDone && to != ImportState::kRefreshAll) return;
    QMetaObject::invokeMethod(this, &TMainForm::TickForImportState, Qt::QueuedConnection);
  };
}

void TMainForm::TickForImportState() {
  // Only while the tick runs anyway: not before the first showing has
  // started it, not while someone holds it off, not at the exit.
  if (!started_ || !secondTimer_->isActive() || ApplicationClosing) return;
  secondTimerTimer();
}
