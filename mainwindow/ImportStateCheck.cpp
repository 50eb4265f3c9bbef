#include "mainwindow/ImportStateCheck.h"

#include <exception>

#include "library/ImportState.h"
#include "platform/log/Log.h"
#include "playback/HookCalls.h"

namespace {

using hook::call;

}  // namespace

bool ImportStateCheck::Run() {
  try {
    return run();
  } catch (const std::exception& e) {
    Log::error(QStringLiteral("checkImportState: ") + QString::fromUtf8(e.what()));
  } catch (...) {
    Log::error(QStringLiteral("checkImportState: unknown exception"));
  }
  return true;
}

bool ImportStateCheck::run() {
  if (state_.Value() == ImportState::kImportDone) completeImport();

  if (state_.Value() == ImportState::kRefreshAll) {
    Log::message(QStringLiteral("checkImportState: Import state 3 - No library... refresh all"));
    state_.SetImportState(ImportState::kImporting);
    if (!(hooks_.radioPanelVisible && hooks_.radioPanelVisible()) && hooks_.setInfo) {
      const QString text = QStringLiteral("Refreshing library...");
      hooks_.setInfo(hooks_.translate ? hooks_.translate(text) : text);
    }
    // Without a root to scan nothing would ever finish the import.
    if (!hooks_.findSongs || !hooks_.findSongs(QStringLiteral("All"))) {
      state_.SetImportState(ImportState::kApplicationReady);
    }
    return false;
  }

  const int choice = hooks_.coverChoice ? hooks_.coverChoice() : 0;
  if (choice != 0) {
    call(hooks_.clearCoverChoice);
    if (hooks_.storeChosenCover) hooks_.storeChosenCover(choice == 1);
    call(hooks_.focusBack);
  }

  if (state_.Value() == ImportState::kApplicationReady &&
      !(hooks_.settingsVisible && hooks_.settingsVisible())) {
    if (hooks_.checkedRootPaths && hooks_.checkedRootPaths().isEmpty()) {
      Log::message(QStringLiteral("FormShow: No roots defined - Show settings"));
      if (hooks_.showPage) hooks_.showPage(1);
      return false;
    }
  }
  return true;
}

void ImportStateCheck::completeImport() {
  Log::message(QStringLiteral("checkImportState: Import state 1"));
  call(hooks_.sortLibrary);
  Log::message(QStringLiteral("checkImportState: Library sorted"));
  if (hooks_.rootChecks && hooks_.showSubLibrary) {
    const QList<bool> checks = hooks_.rootChecks();
    for (int i = 0; i < checks.size(); ++i) hooks_.showSubLibrary(i, checks.at(i));
  }
  Log::message(QStringLiteral("checkImportState: Libraries shown"));
  call(hooks_.setupVisibleComponents);
  Log::message(QStringLiteral("checkImportState: Components shown"));
  call(hooks_.loadQueue);
  state_.SetImportState(ImportState::kApplicationReady);
  call(hooks_.showTrayIcon);
  Log::message(QStringLiteral("checkImportState: App Ready - Import DONE"));
  call(hooks_.endLibraryUpdate);
}
