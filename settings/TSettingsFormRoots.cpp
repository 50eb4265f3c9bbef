// The settings dialog's "Music roots" page: the roots list shows the roots,
// and its buttons run the root commands.

#include <QFileDialog>
#include <QFileInfo>
#include <QPushButton>
#include <QTreeWidget>

#include "controls/TBalloonHint.h"
#include "core/ShowMessageDialog.h"
#include "core/Translator.h"
#include "settings/TSettingsForm.h"
#include "ui_TSettingsForm.h"

namespace {
// Warnings of the root commands stay this long.
constexpr int kRootWarningMs = 15000;
}  // namespace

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

void TSettingsForm::SetRootHooks(MusicRootHooks hooks) {
  hooks.pickFolder = [this] {
    if (!MayAskNow(Translate(QStringLiteral("Add a music root")))) return QString();
    const QString folder =
        QFileDialog::getExistingDirectory(this, Translate(QStringLiteral("Add a music root")), rootsPath_);
    // The next pick starts beside this one.
    if (!folder.isEmpty()) rootsPath_ = QFileInfo(folder).absolutePath();
    return folder;
  };
  hooks.askName = [this](const QString& folder, const QString& proposal) {
    return services_.askRootName ? services_.askRootName(folder, proposal) : QString();
  };
  hooks.warn = [this](const QString& title, const QString& text) {
    TBalloonHint* balloon = hooks_.balloon ? hooks_.balloon() : nullptr;
    if (!balloon) return;
    balloon->SetDuration(kRootWarningMs);
    balloon->ShowTextHintBalloon(TBalloonHint::Kind::Error, title, text, 300, 50, 50, ui_->AddRootButton,
                                 TBalloonHint::Arrow::TopRight);
  };
  hooks.disableControls = [this] { DisableControls(); };
  hooks.enableControls = [this] { EnableControls(); };
  hooks.closeDialog = [this] {
    if (isVisible()) close();
  };
  if (!hooks.streamingSwitchOn)
    hooks.streamingSwitchOn = [this] { return ui_->spotifyEnabledSlider->isChecked(); };
  rootCommands_ = std::make_unique<MusicRootCommands>(roots_, std::move(hooks));
}

void TSettingsForm::RootsListBoxClick() {
  QTreeWidget* list = ui_->RootsListView;
  const int selected = list->currentItem() && list->currentItem()->isSelected()
                           ? list->indexOfTopLevelItem(list->currentItem())
                           : -1;
  ui_->DeleteRootButton->setEnabled(selected > 0);
  const bool severalRows = list->topLevelItemCount() > 1;
  ui_->RefreshLibraryButton->setEnabled(severalRows);
  ui_->RebuildLibraryButton->setEnabled(severalRows);
  list->viewport()->update();
}

void TSettingsForm::AddRootButtonClick() {
  if (TBalloonHint* balloon = hooks_.balloon ? hooks_.balloon() : nullptr) balloon->CloseHintBalloons();
  if (rootCommands_->AddRootButtonClick()) FillRootsList();
}

void TSettingsForm::DeleteRootButtonClick() {
  QTreeWidget* list = ui_->RootsListView;
  const int selected = list->currentItem() ? list->indexOfTopLevelItem(list->currentItem()) : -1;
  if (rootCommands_->DeleteRootButtonClick(selected)) FillRootsList();
  RootsListBoxClick();
}

void TSettingsForm::RebuildLibraryButtonClick() {
  if (TBalloonHint* balloon = hooks_.balloon ? hooks_.balloon() : nullptr) balloon->CloseHintBalloons();
  QTreeWidget* list = ui_->RootsListView;
  rootCommands_->RebuildLibraryButtonClick(
      list->currentItem() ? list->indexOfTopLevelItem(list->currentItem()) : -1);
}

void TSettingsForm::RefreshLibraryButtonClick() {
  if (TBalloonHint* balloon = hooks_.balloon ? hooks_.balloon() : nullptr) balloon->CloseHintBalloons();
  rootCommands_->RefreshLibraryButtonClick();
}

void TSettingsForm::RootsListViewItemChanged(int row, bool checked) {
  rootCommands_->RootsListViewItemChecked(row, checked);
  // The command may have refused the tick (a vanished folder, the streaming switch off).
  if (row >= 0 && row < roots_.Count() && roots_.Row(row).checked != checked) FillRootsList();
}
