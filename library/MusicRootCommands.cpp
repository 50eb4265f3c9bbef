/*
 * Runs the operator's root commands by passing control between the list of roots, the dialog and
 * the library. The commands that rebuild, refresh, add or delete first ask the library whether a
 * scan runs and do nothing if so. Adding checks the folder and then the name before it changes
 * anything, then appends the row, names the new sub-library and starts the scan. Row indexes
 * double as sub-library indexes, so the list and the library have to change together.
 */
#include "library/MusicRootCommands.h"

#include <QFileInfo>

#include "core/ProcessValues.h"
#include "core/Translator.h"
#include "platform/log/Log.h"

const QString MusicRootCommands::kAddTitle = QStringLiteral("Adding music root");

MusicRootCommands::MusicRootCommands(MusicRoots& roots, MusicRootLibrary& library, MusicRootDialog& dialog)
    : roots_(roots), library_(library), dialog_(dialog) {}

bool MusicRootCommands::scanRunning() const { return library_.ScanMode() != 0; }

void MusicRootCommands::warn(const QString& text) const { dialog_.Warn(Translate(kAddTitle), text); }

bool MusicRootCommands::AddRootButtonClick() {
  if (scanRunning()) return false;
  Log::MethodScope scope(QStringLiteral("AddMusicRoot"));
  Log::message(QStringLiteral("AddMusicRoot: version=<%1>").arg(WindowsVersion));
  const QString chosen = dialog_.PickFolder();
  if (chosen.isEmpty()) {
    Log::message(QStringLiteral("AddMusicRoot: Cancel chosen 1"));
    return false;
  }
  Log::message(QStringLiteral("AddMusicRoot: Folder1=<%1>").arg(chosen));
  // A folder that does not exist is refused as it stands: its parent may hold
  // far more than the operator meant to add.
  if (const QString problem = roots_.CheckNewFolder(chosen); !problem.isEmpty()) {
    warn(problem);
    return false;
  }
  // CheckNewFolder normalizes its own copy, so the stored form has to be made again here.
  const QString folder = MusicRoots::NormalizedFolder(chosen);
  Log::message(QStringLiteral("AddMusicRoot: Showing root name form"));
  // Relies on the trailing "/" being gone: "/media/Music" proposes "Music", while "/media/Music/"
  // would give an empty file name.
  const QString proposal = QFileInfo(folder).fileName().left(999);
  const QString name = dialog_.AskName(folder, proposal).trimmed();
  // A cancelled question arrives as "" and is refused here with a warning, the same as a blank
  // name.
  if (const QString problem = roots_.CheckNewName(name); !problem.isEmpty()) {
    warn(problem);
    return false;
  }
  // Nothing was changed up to here, so the returns above leave roots and library as they were.
  roots_.AddRow({name, folder, true});
  dialog_.DisableControls();
  library_.AddSubLibrary(name);
  library_.FindSongs(folder);
  dialog_.CloseDialog();
  Log::message(QStringLiteral("AddMusicRoot: Done"));
  return true;
}

bool MusicRootCommands::DeleteRootButtonClick(int selectedRow) {
  // Refuses row 0, which is "All", and -1 for no selection.
  if (scanRunning() || selectedRow <= 0 || selectedRow >= roots_.Count()) return false;
  Log::message(QStringLiteral("Removing root=<%1>").arg(roots_.Row(selectedRow).name));
  // The row goes with its folder-to-name entry, so the same folder can be
  // added again under another name in this run.
  roots_.RemoveRow(selectedRow);
  library_.SetSubLibrary(0);
  // The index is the one the root had before its row went; by now the next root may have moved
  // into that place in roots_.
  library_.CleanUpSongs(selectedRow, true);
  return true;
}

void MusicRootCommands::RebuildLibraryButtonClick(int selectedRow) {
  if (scanRunning()) return;
  Log::message(QStringLiteral("Rebuild library clicked"));
  dialog_.DisableControls();
  Log::message(QStringLiteral("Components disabled"));
  dialog_.CloseDialog();
  // With no selection (-1) this is false as well, so the whole library is rebuilt.
  if (roots_.IsLocalRow(selectedRow)) {
    const QString folder = roots_.Row(selectedRow).path;
    Log::message(QStringLiteral("Rebuilding path=<%1>").arg(folder));
    library_.SetSubLibrary(0);
    library_.CleanUpSongs(selectedRow, false);
    library_.FindSongs(folder);
  } else {
    // Row 0 and the streaming row have no folder to walk: rebuild everything.
    Log::message(QStringLiteral("Rebuilding all"));
    library_.CleanUpSongs(-1, false);
    library_.FindSongs(QStringLiteral("All"));
  }
}

void MusicRootCommands::RefreshLibraryButtonClick() {
  if (scanRunning()) return;
  Log::message(QStringLiteral("Refresh library clicked"));
  dialog_.DisableControls();
  Log::message(QStringLiteral("Components disabled"));
  dialog_.CloseDialog();
  Log::message(QStringLiteral("Refreshing all"));
  library_.FindSongs(QStringLiteral("Refresh_All"));
}

void MusicRootCommands::RootsListViewItemChecked(int row, bool checked) {
  if (row < 0 || row >= roots_.Count() || roots_.Row(row).path.isEmpty()) return;
  if (roots_.Row(row).path == MusicRoots::kSpotify) {
    // Ticking is undone while the switch is off; unticking goes through. This row leaves early
    // because its path is no folder and would fail the test below.
    if (checked && !dialog_.StreamingSwitchOn()) checked = false;
    roots_.SetChecked(row, checked);
    library_.ShowSubLibrary(row, checked);
    return;
  }
  dialog_.DisableControls();
  Log::message(QStringLiteral("RootsListBoxStateChange(%1)").arg(row));
  // A root whose folder can't be found, say on a drive that isn't mounted, stays unticked. Row 0
  // is exempt because its path "Unknown" is no folder.
  if (row != 0 && checked && !QFileInfo(roots_.Row(row).path).isDir()) checked = false;
  roots_.SetChecked(row, checked);
  library_.ShowSubLibrary(row, checked);
  dialog_.EnableControls();
}
