#pragma once
// The one-second tick's look at the import: a finished import completes
// start-up and makes the player ready, a missing library starts the first
// full scan, a chosen web cover is stored, and a ready player without a
// checked music root opens the settings on the roots page.

#include <QImage>
#include <QList>
#include <QStringList>
#include <functional>

class ImportState;

class ImportStateCheck {
 public:
  struct Hooks {
    std::function<void()> sortLibrary;
    // The check of each row of the roots list; row i is sub-library i.
    std::function<QList<bool>()> rootChecks;
    std::function<void(int index, bool show)> showSubLibrary;
    std::function<void()> setupVisibleComponents;
    std::function<void()> loadQueue;
    std::function<void()> showTrayIcon;
    std::function<void()> endLibraryUpdate;
    std::function<bool()> radioPanelVisible;
    std::function<void(const QString& text)> setInfo;
    std::function<QString(const QString& text)> translate;
    // False when no scan could start (no root to scan).
    std::function<bool(const QString& mode)> findSongs;
    // The pending web-cover choice: 1 all songs of the list, 2 the selected
    // song, 0 none.
    std::function<int()> coverChoice;
    std::function<void()> clearCoverChoice;
    // Stores the cover finder's picture (when it has one) for the remembered song.
    std::function<void(bool allSongs)> storeChosenCover;
    std::function<void()> focusBack;
    std::function<bool()> settingsVisible;
    std::function<QStringList()> checkedRootPaths;
    std::function<void(int page)> showPage;
  };

  ImportStateCheck(ImportState& state, Hooks hooks) : state_(state), hooks_(std::move(hooks)) {}

  // False ends the tick.
  bool Run();

 private:
  bool run();
  void completeImport();

  ImportState& state_;
  Hooks hooks_;
};
