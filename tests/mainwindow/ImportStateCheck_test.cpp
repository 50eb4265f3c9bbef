/*
 * Runs the import state check against a real ImportState and a fake window, and compares the
 * return value, the state left behind, the calls made on the window and the lines logged. The log
 * in memory is shared by the whole process, so it is cleared before a run whose lines are
 * examined.
 */
#include "mainwindow/ImportStateCheck.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "library/ImportState.h"
#include "mainwindow/ImportStateTarget.h"
#include "platform/log/Log.h"

namespace {

// The main window as the check sees it: records what it was asked to do.
struct FakeWindow : ImportStateTarget {
  // One list for all calls, so a comparison also fixes their order.
  QStringList calls;
  QStringList checkedRoots{"/m"};
  bool scanStarts = true;
  int coverChoice = 0;
  bool coverChoiceThrows = false;

  void SortLibrary() override { calls << "sort"; }
  // Two roots, the first checked: the import-done case turns this into "show 0 1" and "show 1 0".
  QList<bool> RootChecks() override { return {true, false}; }
  void ShowSubLibrary(int i, bool show) override { calls << QString("show %1 %2").arg(i).arg(show); }
  void SetupVisibleComponents() override { calls << "components"; }
  void LoadQueue() override { calls << "queue"; }
  void ShowTrayIcon() override { calls << "tray"; }
  void EndLibraryUpdate() override { calls << "end update"; }
  bool RadioPanelVisible() override { return false; }
  void SetInfo(const QString& text) override { calls << "info " + text; }
  QString Translate(const QString& text) override { return text; }
  // The request is recorded even when the scan is set not to start, so both refresh cases expect
  // the same calls.
  bool FindSongs(const QString& mode) override {
    calls << "scan " + mode;
    return scanStarts;
  }
  // Zero means no choice is waiting. The exception stands for a finder that fails while being
  // asked.
  int CoverChoice() override {
    if (coverChoiceThrows) throw std::runtime_error("finder gone");
    return coverChoice;
  }
  // Resetting the choice is what lets a second run find nothing to store. It is not recorded in
  // calls.
  void ClearCoverChoice() override { coverChoice = 0; }
  void StoreChosenCover(bool all) override { calls << QString("cover all=%1").arg(all); }
  void FocusBack() override { calls << "focus back"; }
  bool SettingsVisible() override { return false; }
  QStringList CheckedRootPaths() override { return checkedRoots; }
  void ShowPage(int page) override { calls << QString("page %1").arg(page); }
};

// Picks the check's own lines out of the log and cuts off whatever precedes the marker, so the
// expected lines need no prefix. Lines with neither marker are ignored.
QStringList checkLines() {
  QStringList lines;
  for (const QString& line : Log::memory().toText().split('\n')) {
    for (const char* marker : {"checkImportState: ", "FormShow: No roots"}) {
      const int at = line.indexOf(QLatin1String(marker));
      if (at >= 0) lines << line.mid(at);
    }
  }
  return lines;
}

}  // namespace

// The two refresh cases differ in whether the scan starts: if it does, the state moves to
// importing; if not, it goes to ready instead of waiting for an import that never began. Both
// return false, as does a ready state without a checked root, which opens page 1. While importing,
// missing roots cause no call at all.
TEST(ImportStateCheck, EachStateTakesItsBranch) {
  struct Case {
    const char* name;
    int state;
    QStringList checkedRoots;
    bool scanStarts;
    bool result;
    int stateAfter;
    QStringList calls;
    QStringList logLines;
  };
  const Case cases[] = {
      {"import done",
       ImportState::kImportDone,
       {"/m"},
       true,
       true,
       ImportState::kApplicationReady,
       {"sort", "show 0 1", "show 1 0", "components", "queue", "tray", "end update"},
       {"checkImportState: Import state 1", "checkImportState: Library sorted",
        "checkImportState: Libraries shown", "checkImportState: Components shown",
        "checkImportState: App Ready - Import DONE"}},
      {"no library file",
       ImportState::kRefreshAll,
       {"/m"},
       true,
       false,
       ImportState::kImporting,
       {"info Refreshing library...", "scan All"},
       {"checkImportState: Import state 3 - No library... refresh all"}},
      {"no library file and nothing to scan",
       ImportState::kRefreshAll,
       {},
       false,
       false,
       ImportState::kApplicationReady,
       {"info Refreshing library...", "scan All"},
       {"checkImportState: Import state 3 - No library... refresh all"}},
      {"ready without a checked root",
       ImportState::kApplicationReady,
       {},
       true,
       false,
       ImportState::kApplicationReady,
       {"page 1"},
       {"FormShow: No roots defined - Show settings"}},
      {"ready with roots",
       ImportState::kApplicationReady,
       {"/m"},
       true,
       true,
       ImportState::kApplicationReady,
       {},
       {}},
      {"importing", ImportState::kImporting, {}, true, true, ImportState::kImporting, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Log::memory().clear();
    ImportState state;
    state.SetImportState(c.state);
    // A new window for each case, so calls start empty.
    FakeWindow window;
    window.checkedRoots = c.checkedRoots;
    window.scanStarts = c.scanStarts;
    ImportStateCheck check(state, window);
    EXPECT_EQ(check.Run(), c.result);
    EXPECT_EQ(state.Value(), c.stateAfter);
    EXPECT_EQ(window.calls, c.calls);
    EXPECT_EQ(checkLines(), c.logLines);
  }
}

// The first run stores the cover and clears the choice, so the second adds no calls. A throwing
// finder must not escape: Run still returns true and the exception's text is logged.
TEST(ImportStateCheck, AChosenWebCoverIsStoredOnceAndAnExceptionKeepsTheTickGoing) {
  ImportState state;
  FakeWindow window;
  window.coverChoice = 1;
  ImportStateCheck check(state, window);
  EXPECT_TRUE(check.Run());
  EXPECT_TRUE(check.Run());
  EXPECT_EQ(window.calls, (QStringList{"cover all=1", "focus back"}));

  window.coverChoiceThrows = true;
  Log::memory().clear();
  EXPECT_TRUE(check.Run());
  EXPECT_TRUE(Log::memory().toText().contains("checkImportState: finder gone"));
}
