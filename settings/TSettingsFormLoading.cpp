// The settings dialog's settings: read into the controls by the constructor
// and written back by SaveSettings.

#include <QComboBox>
#include <QDirIterator>
#include <QFileInfo>
#include <QStandardPaths>

#include "core/ProcessValues.h"
#include "core/TOptionListModel.h"
#include "core/TPropertyStorage.h"
#include "platform/log/Log.h"
#include "settings/AudioSettingsKeys.h"
#include "settings/AudioDeviceNames.h"
#include "settings/RootNameAsker.h"
#include "settings/TSettingsForm.h"
#include "ui_TSettingsForm.h"

namespace {
const QString kSettings = QStringLiteral("SettingsForm");
// The section name in the settings file; the streaming row among the roots is named by
// MusicRoots::kSpotify instead.
const QString kSpotify = QStringLiteral("Spotify");
const QString kDevices = QStringLiteral("AudioDevices");
}  // namespace

void TSettingsForm::LoadOptionStates() {
  // Seeds the one option that is on in a new settings file.
  TPropertyStorage::ReadBool(QStringLiteral("PropertyList"), QStringLiteral("____Show covers in queue_On"),
                             true);
  // Has to follow the read above, or the list would load before the seeded option is there.
  propertyList_->LoadPropertyList();
}

// Loads the roots, then the streaming account, and fills the visible list last so that it includes
// a streaming row added on the way.
void TSettingsForm::LoadRoots() {
  bool named = false;
  // The flag is raised even when no asker exists and the name comes back empty, so being asked at
  // all is enough to trigger the save below.
  auto askName = [this, &named](const QString& folder) {
    named = true;
    return services_.rootNameAsker ? services_.rootNameAsker->AskRootName(folder, QString()) : QString();
  };
  roots_.Load(askName, false);
  Log::message(QStringLiteral("TSettingsForm: 4"));
  // Must come before the password test below, which reads the text field this call fills.
  LoadStreamingAccount();
  bool streamingRow = false;
  for (int i = 0; i < roots_.Count(); ++i)
    streamingRow = streamingRow || roots_.Row(i).name == MusicRoots::kSpotify;
  // A stored password without a streaming row adds one, switched off by its last value. The row
  // stays in memory until the next save, unless a root was named in this same load.
  if (!streamingRow && !ui_->spotifyPassword->text().isEmpty())
    roots_.AddRow({MusicRoots::kSpotify, MusicRoots::kSpotify, false});
  Log::message(QStringLiteral("TSettingsForm: 5"));
  // A root named just now is in the file before anything else happens.
  if (named) roots_.Save();
  FillRootsList();
}

void TSettingsForm::LoadStreamingAccount() {
  ui_->spotifyUsername->setText(TPropertyStorage::ReadString(kSpotify, QStringLiteral("Username"), {}));
  ui_->spotifyPassword->setText(TPropertyStorage::ReadString(kSpotify, QStringLiteral("Password"), {}));
  ui_->spotifyEnabledSlider->setChecked(
      TPropertyStorage::ReadBool(kSpotify, QStringLiteral("Enabled"), false));
}

// Most reads pass the control's present value as the fallback, so a key absent from the file
// leaves the control as it was.
void TSettingsForm::LoadMoreOptions() {
  ui_->visualSlider->setChecked(true);
  // Clearing the choice first makes the next call a real change: a stored 0 on a box already at 0
  // would emit no change signal, while going from -1 to 0 does. It also makes -1 the fallback, so
  // a file without the key selects nothing.
  ui_->sortComboBox->setCurrentIndex(-1);
  ui_->sortComboBox->setCurrentIndex(TPropertyStorage::ReadInteger(kSettings, QStringLiteral("SortIndex"),
                                                                   ui_->sortComboBox->currentIndex()));
  const QString language = TPropertyStorage::ReadString(kSettings, QStringLiteral("Language"),
                                                        ui_->languageComboBox->currentText());
  // A stored language that is not in the list gives -1 and so no selection; the items must
  // therefore be in place before this runs.
  ui_->languageComboBox->setCurrentIndex(ui_->languageComboBox->findText(language, Qt::MatchExactly));
  ui_->queueSize->setValue(
      TPropertyStorage::ReadInteger(kSettings, QStringLiteral("QueueSize"), ui_->queueSize->value()));
  ui_->portSpinner->setValue(
      TPropertyStorage::ReadInteger(QStringLiteral("Remote Controller"), QStringLiteral("Port"), 8111));
  playListPath_ = TPropertyStorage::ReadString(kSettings, QStringLiteral("PlayListPath"), {});
  rootsPath_ = TPropertyStorage::ReadString(kSettings, QStringLiteral("RootsPath"),
                                            QStandardPaths::writableLocation(QStandardPaths::MusicLocation));
}

// Devices are remembered by position, not by name: a stored 1 selects the second entry of the
// present list. With a position beyond the end, or no device service and thus empty lists, nothing
// is selected.
void TSettingsForm::LoadDevices() {
  const QStringList devices =
      services_.audioDeviceNames ? services_.audioDeviceNames->DeviceNames() : QStringList();
  for (QComboBox* combo : {ui_->playbackComboBox, ui_->playlistPlaybackComboBox}) {
    combo->clear();
    combo->addItems(devices);
  }
  ui_->playbackComboBox->setCurrentIndex(
      TPropertyStorage::ReadInteger(kDevices, QStringLiteral("PlaybackDevice"), 0));
  ui_->playlistPlaybackComboBox->setCurrentIndex(
      TPropertyStorage::ReadInteger(kDevices, QStringLiteral("PreviewDevice"), 0));
  ui_->previewSlider->setChecked(TPropertyStorage::ReadBool(kDevices, QStringLiteral("PreviewOn"), false));
}

// Fills skinFiles_ and the combo box from the same files, but the two end in different orders.
// skinFiles_ is sorted by full path and the box by shown name: a/Zed.zip and b/Alpha.ini give Zed
// first in skinFiles_ and Alpha first in the box. A box row must not be used as an index into
// skinFiles_.
void TSettingsForm::StartSkinScan() {
  // The skins folder holds a handful of files: it is listed here at once; the
  // choice among them is made once the scan is ready.
  skinFiles_.clear();
  ui_->SkinsComboBox->clear();
  QDirIterator files(APPDIR + QStringLiteral("/skins"), {QStringLiteral("*.zip"), QStringLiteral("*.ini")},
                     QDir::Files, QDirIterator::Subdirectories);
  QStringList found;
  while (files.hasNext()) found << files.next();
  // The directory iterator promises no order, so the paths are sorted to give the same sequence on
  // each run.
  found.sort();
  for (const QString& path : found) {
    const QFileInfo file(path);
    skinFiles_ << path;
    // The text drops only the last suffix, so Blue.v2.zip shows as Blue.v2. The full file name
    // travels as item data and tells Blue.zip from Blue.ini, which show the same text.
    ui_->SkinsComboBox->addItem(file.completeBaseName(), file.fileName());
  }
  ui_->SkinsComboBox->model()->sort(0);
  // Adding the first item to an empty box selects it by itself; this takes that selection back.
  ui_->SkinsComboBox->setCurrentIndex(-1);
}

// The index goes in after the items, since filling the box selects its first row. It is also
// remembered as the language in use, the row to return to when adding a language comes to nothing.
void TSettingsForm::SetLanguageItems(const QStringList& names, int selected) {
  ui_->languageComboBox->clear();
  ui_->languageComboBox->addItems(names);
  ui_->languageComboBox->setCurrentIndex(selected);
  languageInUse_ = selected;
}

void TSettingsForm::SaveRoots() { roots_.Save(); }

// Writes what the controls hold now, so they must have been loaded before; otherwise their initial
// values would replace the stored ones.
void TSettingsForm::SaveSettings() {
  propertyList_->SavePropertyList();
  SaveRoots();
  const bool classic = ui_->visualSlider->isChecked();
  TPropertyStorage::WriteBool(kSettings, QStringLiteral("Classic"), classic);
  // The two keys are written as opposites from one slider, so exactly one of them is true after a
  // save.
  TPropertyStorage::WriteBool(kSettings, QStringLiteral("Sonique"), !classic);
  TPropertyStorage::WriteInteger(kSettings, QStringLiteral("VisualIndex"),
                                 ui_->visualComboBox->currentIndex());
  // With nothing selected this stores -1, which LoadMoreOptions reads back as no selection.
  TPropertyStorage::WriteInteger(kSettings, QStringLiteral("SortIndex"), ui_->sortComboBox->currentIndex());
  TPropertyStorage::WriteString(kSettings, QStringLiteral("Language"), ui_->languageComboBox->currentText());
  TPropertyStorage::WriteInteger(kSettings, QStringLiteral("QueueSize"), ui_->queueSize->value());
  // Both paths come from members rather than controls, so a value loaded earlier is carried
  // through unless something has changed it.
  TPropertyStorage::WriteString(kSettings, QStringLiteral("PlayListPath"), playListPath_);
  TPropertyStorage::WriteString(kSettings, QStringLiteral("RootsPath"), rootsPath_);
  AudioSettingsKeys::Write(*audioValues_);
  TPropertyStorage::WriteInteger(kDevices, QStringLiteral("PlaybackDevice"),
                                 ui_->playbackComboBox->currentIndex());
  TPropertyStorage::WriteInteger(kDevices, QStringLiteral("PreviewDevice"),
                                 ui_->playlistPlaybackComboBox->currentIndex());
  TPropertyStorage::WriteBool(kDevices, QStringLiteral("PreviewOn"), ui_->previewSlider->isChecked());
  TPropertyStorage::WriteString(kSpotify, QStringLiteral("Username"), ui_->spotifyUsername->text());
  TPropertyStorage::WriteString(kSpotify, QStringLiteral("Password"), ui_->spotifyPassword->text());
  TPropertyStorage::WriteBool(kSpotify, QStringLiteral("Enabled"), ui_->spotifyEnabledSlider->isChecked());
}
