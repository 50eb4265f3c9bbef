// "Save user settings" and "Load user settings": every check of the option
// list kept in UserMode.ini in the data folder, and brought back with the
// effects of exactly the checks that changed.

#include <vector>

#include "core/FileSizeCaps.h"
#include "core/ProcessValues.h"
#include "core/TOptionListModel.h"
#include "platform/ini/IniDocument.h"
#include "platform/log/Log.h"
#include "settings/TSettingsForm.h"

namespace {
const QString kUserModeSection = QStringLiteral("PropertyList");
const QString kUserModeSuffix = QStringLiteral("_On");

QString userModePath() { return DATADIR + QStringLiteral("/UserMode.ini"); }
}  // namespace

void TSettingsForm::SaveUserButtonClick() {
  const QString path = userModePath();
  IniDocument file;
  // Keys the list lacks now (another skin's buttons) stay in the file.
  file.load(path, FileSizeCaps::kSettings);
  file.setEncoding(TextEncoding::Utf8);
  for (int row = 0; row < propertyList_->rowCount(); ++row)
    file.writeBool(kUserModeSection, propertyList_->rowCaption(row) + kUserModeSuffix,
                   propertyList_->isRowChecked(row));
  QString reason;
  if (!file.save(path, {}, &reason)) {
    Log::error(QStringLiteral("Settings: Unable to save user settings to <%1>: %2").arg(path, reason));
    return;
  }
  Log::message(QStringLiteral("Settings: User settings saved to <%1>").arg(path));
}

void TSettingsForm::LoadUserButtonClick() {
  const QString path = userModePath();
  const int selected = propertyList_->selectedRow();
  const int rows = propertyList_->rowCount();
  std::vector<char> remembered(static_cast<size_t>(rows));
  for (int row = 0; row < rows; ++row) remembered[size_t(row)] = propertyList_->isRowChecked(row);

  IniDocument file;
  if (!file.load(path, FileSizeCaps::kSettings)) {
    if (!file.loadRefusal().isEmpty()) Log::error(QStringLiteral("Settings: ") + file.loadRefusal());
    Log::message(QStringLiteral("Settings: No user settings in <%1>").arg(path));
    return;
  }
  // A missing key or a value that is no number leaves the check as it is.
  for (int row = 0; row < rows; ++row) {
    const bool on = file.readBool(kUserModeSection, propertyList_->rowCaption(row) + kUserModeSuffix,
                                  bool(remembered[size_t(row)]));
    propertyList_->setRowChecked(row, on);
  }
  // An effect may switch other options (the random-play pair): each row is
  // compared with its check as it stands when its turn comes.
  int changed = 0;
  for (int row = 0; row < rows && row < propertyList_->rowCount(); ++row) {
    if (propertyList_->isRowChecked(row) == bool(remembered[size_t(row)])) continue;
    ++changed;
    propertyList_->setSelectedRow(row);
    propertyListBoxClickCheck();
  }
  propertyList_->setSelectedRow(selected);
  Log::message(QStringLiteral("Settings: User settings loaded from <%1>, %2 changed").arg(path).arg(changed));
}
