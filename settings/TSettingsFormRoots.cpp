// The settings dialog's "Music roots" page: the roots list shows the roots,
// and its buttons run the root commands.

#include <QTreeWidget>

#include "controls/TBalloonHint.h"
#include "platform/log/Log.h"
#include "settings/RootsPageDialog.h"
#include "settings/SettingsFormHooks.h"
#include "settings/TSettingsForm.h"
#include "ui_TSettingsForm.h"

// Keeps the roots list widget in step with roots_ and hands button presses and tick changes to
// rootCommands_. Rows are built in the order of roots_, so a row's index is also the root index
// the commands receive. SetRootLibrary or DetachRootLibrary must have run before a handler that
// uses rootCommands_. While a rebuild clears and ticks rows, fillingRoots_ is true, which tells
// the code's own item changes from the operator's.
void TSettingsForm::FillRootsList() {
  fillingRoots_ = true;
  QTreeWidget* list = ui_->RootsListView;
  list->clear();
  for (int i = 0; i < roots_.Count(); ++i) {
    const MusicRoot& root = roots_.Row(i);
    auto* row = new QTreeWidgetItem(list, {root.name, root.path});
    row->setCheckState(0, root.checked ? Qt::Checked : Qt::Unchecked);
  }
  fillingRoots_ = false;
}

namespace {
// The roots page before the main window exists or after it has gone: the
// roots list changes, the library that is not there is logged as missed.
class NoLibrary : public MusicRootLibrary {
 public:
  int ScanMode() const override { return 0; }
  void AddSubLibrary(const QString& name) override { missed(QStringLiteral("add sub-library ") + name); }
  void FindSongs(const QString& folderOrMode) override { missed(QStringLiteral("scan ") + folderOrMode); }
  void CleanUpSongs(int rootIndex, bool) override {
    missed(QStringLiteral("clean up root %1").arg(rootIndex));
  }
  void SetSubLibrary(int) override {}
  void ShowSubLibrary(int, bool) override {}

 private:
  static void missed(const QString& what) {
    Log::error(QStringLiteral("Music roots: no library to ") + what);
  }
};
}  // namespace

void TSettingsForm::SetRootLibrary(MusicRootLibrary& library) {
  // The new command object is built before the assignment destroys the former one.
  rootCommands_ = std::make_unique<MusicRootCommands>(roots_, library, *rootsDialog_);
}

void TSettingsForm::DetachRootLibrary() {
  // Created on the first detach and kept by the form, as the command object is built on a
  // reference to it.
  if (!noLibrary_) noLibrary_ = std::make_unique<NoLibrary>();
  SetRootLibrary(*noLibrary_);
}

void TSettingsForm::RootsListBoxClick() {
  QTreeWidget* list = ui_->RootsListView;
  // An item can stay current after losing its selection, so both are checked; -1 means no choice.
  const int selected = list->currentItem() && list->currentItem()->isSelected()
                           ? list->indexOfTopLevelItem(list->currentItem())
                           : -1;
  // Row 0 can't be deleted: 0 and -1 both disable the button, 1 enables it.
  ui_->DeleteRootButton->setEnabled(selected > 0);
  const bool severalRows = list->topLevelItemCount() > 1;
  ui_->RefreshLibraryButton->setEnabled(severalRows);
  ui_->RebuildLibraryButton->setEnabled(severalRows);
  list->viewport()->update();
}

void TSettingsForm::AddRootButtonClick() {
  if (TBalloonHint* balloon = hooks_ ? hooks_->Balloon() : nullptr) balloon->CloseHintBalloons();
  if (rootCommands_->AddRootButtonClick()) FillRootsList();
}

void TSettingsForm::DeleteRootButtonClick() {
  QTreeWidget* list = ui_->RootsListView;
  const int selected = list->currentItem() ? list->indexOfTopLevelItem(list->currentItem()) : -1;
  if (rootCommands_->DeleteRootButtonClick(selected)) FillRootsList();
  // A refill drops the current item and may change the row count, so the buttons are worked out
  // again.
  RootsListBoxClick();
}

void TSettingsForm::RebuildLibraryButtonClick() {
  if (TBalloonHint* balloon = hooks_ ? hooks_->Balloon() : nullptr) balloon->CloseHintBalloons();
  QTreeWidget* list = ui_->RootsListView;
  rootCommands_->RebuildLibraryButtonClick(
      list->currentItem() ? list->indexOfTopLevelItem(list->currentItem()) : -1);
}

void TSettingsForm::RefreshLibraryButtonClick() {
  if (TBalloonHint* balloon = hooks_ ? hooks_->Balloon() : nullptr) balloon->CloseHintBalloons();
  rootCommands_->RefreshLibraryButtonClick();
}

void TSettingsForm::RootsListViewItemChanged(int row, bool checked) {
  // The command runs first, then roots_ decides: if it still holds row 2 unchecked after a tick,
  // the refill shows it unticked again.
  rootCommands_->RootsListViewItemChecked(row, checked);
  // The command may have refused the tick (a vanished folder, the streaming switch off).
  if (row >= 0 && row < roots_.Count() && roots_.Row(row).checked != checked) FillRootsList();
}
