#include "library/MusicRootCommands.h"

#include <QFileInfo>
#include <utility>

#include "core/ProcessValues.h"
#include "core/Translator.h"
#include "platform/log/Log.h"

const QString MusicRootCommands::kAddTitle = QStringLiteral("Adding music root");

MusicRootCommands::MusicRootCommands(MusicRoots& roots, MusicRootHooks hooks)
    : roots_(roots), hooks_(std::move(hooks)) {}

bool MusicRootCommands::scanRunning() const { return hooks_.scanMode && hooks_.scanMode() != 0; }

void MusicRootCommands::warn(const QString& text) const {
  if (hooks_.warn) hooks_.warn(Translate(kAddTitle), text);
}

bool MusicRootCommands::AddRootButtonClick() {
  if (scanRunning()) return false;
  Log::MethodScope scope(QStringLiteral("AddMusicRoot"));
  Log::message(QStringLiteral("AddMusicRoot: version=<%1>").arg(WindowsVersion));
  const QString chosen = hooks_.pickFolder ? hooks_.pickFolder() : QString();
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
  const QString folder = MusicRoots::NormalizedFolder(chosen);
  Log::message(QStringLiteral("AddMusicRoot: Showing root name form"));
  const QString proposal = QFileInfo(folder).fileName().left(999);
  const QString name = (hooks_.askName ? hooks_.askName(folder, proposal) : proposal).trimmed();
  if (const QString problem = roots_.CheckNewName(name); !problem.isEmpty()) {
    warn(problem);
    return false;
  }
  roots_.AddRow({name, folder, true});
  if (hooks_.disableControls) hooks_.disableControls();
  if (hooks_.addSubLibrary) hooks_.addSubLibrary(name);
  if (hooks_.findSongs) hooks_.findSongs(folder);
  if (hooks_.closeDialog) hooks_.closeDialog();
  Log::message(QStringLiteral("AddMusicRoot: Done"));
  return true;
}

bool MusicRootCommands::DeleteRootButtonClick(int selectedRow) {
  if (scanRunning() || selectedRow <= 0 || selectedRow >= roots_.Count()) return false;
  Log::message(QStringLiteral("Removing root=<%1>").arg(roots_.Row(selectedRow).name));
  // The row goes with its folder-to-name entry, so the same folder can be
  // added again under another name in this run.
  roots_.RemoveRow(selectedRow);
  if (hooks_.setSubLibrary) hooks_.setSubLibrary(0);
  if (hooks_.cleanUpSongs) hooks_.cleanUpSongs(selectedRow, true);
  return true;
}

void MusicRootCommands::RebuildLibraryButtonClick(int selectedRow) {
  if (scanRunning()) return;
  Log::message(QStringLiteral("Rebuild library clicked"));
  if (hooks_.disableControls) hooks_.disableControls();
  Log::message(QStringLiteral("Components disabled"));
  if (hooks_.closeDialog) hooks_.closeDialog();
  if (roots_.IsLocalRow(selectedRow)) {
    const QString folder = roots_.Row(selectedRow).path;
    Log::message(QStringLiteral("Rebuilding path=<%1>").arg(folder));
    if (hooks_.setSubLibrary) hooks_.setSubLibrary(0);
    if (hooks_.cleanUpSongs) hooks_.cleanUpSongs(selectedRow, false);
    if (hooks_.findSongs) hooks_.findSongs(folder);
  } else {
    // Row 0 and the streaming row have no folder to walk: rebuild everything.
    Log::message(QStringLiteral("Rebuilding all"));
    if (hooks_.cleanUpSongs) hooks_.cleanUpSongs(-1, false);
    if (hooks_.findSongs) hooks_.findSongs(QStringLiteral("All"));
  }
}

void MusicRootCommands::RefreshLibraryButtonClick() {
  if (scanRunning()) return;
  Log::message(QStringLiteral("Refresh library clicked"));
  if (hooks_.disableControls) hooks_.disableControls();
  Log::message(QStringLiteral("Components disabled"));
  if (hooks_.closeDialog) hooks_.closeDialog();
  Log::message(QStringLiteral("Refreshing all"));
  if (hooks_.findSongs) hooks_.findSongs(QStringLiteral("Refresh_All"));
}

void MusicRootCommands::RootsListViewItemChecked(int row, bool checked) {
  if (row < 0 || row >= roots_.Count() || roots_.Row(row).path.isEmpty()) return;
  if (roots_.Row(row).path == MusicRoots::kSpotify) {
    if (checked && !(hooks_.streamingSwitchOn && hooks_.streamingSwitchOn())) checked = false;
    roots_.SetChecked(row, checked);
    if (hooks_.showSubLibrary) hooks_.showSubLibrary(row, checked);
    return;
  }
  if (hooks_.disableControls) hooks_.disableControls();
  Log::message(QStringLiteral("RootsListBoxStateChange(%1)").arg(row));
  if (row != 0 && checked && !QFileInfo(roots_.Row(row).path).isDir()) checked = false;
  roots_.SetChecked(row, checked);
  if (hooks_.showSubLibrary) hooks_.showSubLibrary(row, checked);
  if (hooks_.enableControls) hooks_.enableControls();
}
