#include "mainwindow/MainFormReadiness.h"

#include <QMetaObject>
#include <QThread>

#include "controls/TQuivIconBarControl.h"
#include "controls/TQuivLibraryControl.h"
#include "core/OptionCaptions.h"
#include "core/OptionFlags.h"
#include "core/ProcessValues.h"
#include "core/TQuivFactory.h"
#include "library/ImportState.h"
#include "library/MainLibrary.h"
#include "library/TPlaylistManagerForm.h"
#include "mainwindow/TMainForm.h"
#include "mainwindow/input/CoinKeyInput.h"
#include "platform/audio/FfmpegLibraries.h"
#include "settings/ServicePages.h"
#include "settings/TSettingsForm.h"
#include "streaming/thread/TSpotifyThread.h"

void MainFormReadiness::ImportStateChanged(int, int to) {
  if (to == ImportState::kApplicationReady) {
    // The decoders' libraries are opened now, off the start and before a
    // guest's first song needs them.
    FfmpegLibraries::PreloadInBackground();
    // The state may change on a worker thread; the window lives on the GUI
    // thread. A window gone by then drops the call.
    TMainForm* form = &window_;
    auto ready = [this] { steps_.Run(); };
    if (QThread::currentThread() == form->thread()) {
      ready();
    } else {
      QMetaObject::invokeMethod(form, ready, Qt::QueuedConnection);
    }
    return;
  }
  // The tick notices the end of the import as soon as it happens: the state
  // machine and the order of its steps stay the tick's, only the wait for
  // the next second goes.
  if (to == ImportState::kImportDone || to == ImportState::kRefreshAll)
    QMetaObject::invokeMethod(&window_, &TMainForm::TickForImportState, Qt::QueuedConnection);
}

void MainFormReadiness::RestartRemoteControl() { GetFactory()->ResetRemoteController(); }

void MainFormReadiness::LogInToStreaming() {
  ServicePages& page = settings_.Services();
  if (!page.StreamingSwitchOn()) return;
  GetFactory()->GetSpotifyThread()->Login(page.StreamingUserName(), page.StreamingPassword());
}

void MainFormReadiness::RefreshPlaylistManager() { window_.PlaylistManager()->RefreshLibrary(); }

void MainFormReadiness::FocusBack() { window_.FocusBack(); }

// Takes effect when the import check ends the browser's batch update: the
// song list then shows that row.
void MainFormReadiness::SelectFirstLibraryRow() { browser_.Tree().SetSelection(0, 0); }

void MainFormReadiness::EnableKeyHook() {
  if (CoinKeyInput* keys = window_.CoinKeys()) keys->Enable();
}

void MainFormReadiness::ShowIconBars() {
  // The entries too: a fresh installation's standard options came after the
  // skin load had set them up, while option changes did not act yet.
  window_.SetupIconBars();
  window_.commandBar()->setVisible(OptionFlags::isPropertyOn(OptionCaption::kShowIconBar));
  window_.exitBar()->setVisible(OptionFlags::isPropertyOn(OptionCaption::kShowExitIconBar));
}

void MainFormReadiness::ShowNewsPanel() {
  newsPanel_.show();
  newsPanel_.raise();
}
