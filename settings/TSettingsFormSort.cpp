// The settings dialog's library layout: a new sort item reads the library
// again in the layout it stands for.

#include <QComboBox>
#include <exception>

#include "core/OptionCaptions.h"
#include "library/LibraryCategories.h"
#include "platform/log/Log.h"
#include "settings/OptionEffects.h"
#include "settings/OptionTargets.h"
#include "settings/TSettingsForm.h"
#include "ui_TSettingsForm.h"

int TSettingsForm::SortModeOfIndex(int index) {
  // Items 0 to 2 are the cover-art layouts 7 to 9, items 3 to 8 the layouts 1 to 6.
  if (index <= 0) return kSortArtistAlbumCovers;
  if (index <= 2) return kSortArtistAlbumCovers + index;
  if (index <= 8) return index - 2;
  return -1;
}

int TSettingsForm::GetSortMode() const { return SortModeOfIndex(ui_->sortComboBox->currentIndex()); }

void TSettingsForm::sortComboBoxChange() {
  DisableControls();
  try {
    // The library is read back from its file below: it must hold every song first.
    if (OptionTargets* targets = effects_->Targets()) targets->ExportLibrary(false);
    const int mode = GetSortMode();
    Log::message(QStringLiteral("Settings: Library sortation <%1>, layout %2")
                     .arg(ui_->sortComboBox->currentText())
                     .arg(mode));
    // The cover-art layouts draw covers of their own in the browser.
    if (mode >= kSortArtistAlbumCovers) {
      setProperty(OptionCaption::kShowCoverImages, false);
      setProperty(OptionCaption::kShowNoCoverAvailableCover, false);
    }
    StartImportOfLibrary(mode);
  } catch (const std::exception& error) {
    Log::error(QStringLiteral("Error during sort combo change. Error ") + QString::fromUtf8(error.what()));
  } catch (...) {
    Log::error(QStringLiteral("Error during sort combo change. Error unknown error"));
  }
  EnableControls();
}

int TSettingsForm::StartImportOfLibrary(int sortMode) {
  const QStringList roots = roots_.GetRootPaths(false);
  OptionTargets* targets = effects_->Targets();
  if (targets == nullptr)
    Log::message(QStringLiteral("Library layout %1: no main window to read the library into").arg(sortMode));
  if (targets) targets->EmptyLibrary();
  libraryViewMode_ = sortMode;
  if (targets && !roots.isEmpty()) targets->ImportLibrary(sortMode);
  return int(roots.size());
}
