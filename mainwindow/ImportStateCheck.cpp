/*
 * Moves the import state forward one check at a time and handles what waits on it: finishing an
 * import, starting a full refresh, storing a cover choice and asking for a library root. The state
 * object carries progress between calls, while the target does the visible work. Run returns false
 * when a refresh was begun or the settings page was opened, otherwise true.
 */
#include "mainwindow/ImportStateCheck.h"

#include <exception>

#include "library/ImportState.h"
#include "mainwindow/ImportStateTarget.h"
#include "platform/log/Log.h"

bool ImportStateCheck::Run() {
  try {
    return run();
  } catch (const std::exception& e) {
    Log::error(QStringLiteral("checkImportState: ") + QString::fromUtf8(e.what()));
  } catch (...) {
    Log::error(QStringLiteral("checkImportState: unknown exception"));
  }
  // A caught exception gives the same result as an uneventful check.
  return true;
}

bool ImportStateCheck::run() {
  // This leaves the state at ready, so the same call goes on to the cover and root checks below.
  if (state_.Value() == ImportState::kImportDone) completeImport();

  if (state_.Value() == ImportState::kRefreshAll) {
    Log::message(QStringLiteral("checkImportState: Import state 3 - No library... refresh all"));
    state_.SetImportState(ImportState::kImporting);
    if (!target_.RadioPanelVisible())
      target_.SetInfo(target_.Translate(QStringLiteral("Refreshing library...")));
    // Without a root to scan nothing would ever finish the import.
    if (!target_.FindSongs(QStringLiteral("All"))) {
      state_.SetImportState(ImportState::kApplicationReady);
    }
    return false;
  }

  const int choice = target_.CoverChoice();
  if (choice != 0) {
    // Cleared before storing, so a store that throws is not repeated with the same choice.
    target_.ClearCoverChoice();
    target_.StoreChosenCover(choice == 1);
    target_.FocusBack();
  }

  if (state_.Value() == ImportState::kApplicationReady && !target_.SettingsVisible() &&
      target_.CheckedRootPaths().isEmpty()) {
    Log::message(QStringLiteral("FormShow: No roots defined - Show settings"));
    target_.ShowPage(1);
    return false;
  }
  return true;
}

void ImportStateCheck::completeImport() {
  Log::message(QStringLiteral("checkImportState: Import state 1"));
  target_.SortLibrary();
  Log::message(QStringLiteral("checkImportState: Library sorted"));
  const QList<bool> checks = target_.RootChecks();
  for (int i = 0; i < checks.size(); ++i) target_.ShowSubLibrary(i, checks.at(i));
  Log::message(QStringLiteral("checkImportState: Libraries shown"));
  target_.SetupVisibleComponents();
  Log::message(QStringLiteral("checkImportState: Components shown"));
  target_.LoadQueue();
  // Set only after the steps above: if one throws, the ready state is not reached here.
  state_.SetImportState(ImportState::kApplicationReady);
  target_.ShowTrayIcon();
  Log::message(QStringLiteral("checkImportState: App Ready - Import DONE"));
  target_.EndLibraryUpdate();
}
