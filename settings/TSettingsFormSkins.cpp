// The settings dialog's skins list: the configured skin chosen once the list
// is complete, and the operator's choice loaded into the main window.

#include <QComboBox>
#include <QCoreApplication>
#include <exception>

#include "core/ProcessValues.h"
#include "core/TPropertyStorage.h"
#include "platform/log/Log.h"
#include "settings/OptionEffects.h"
#include "settings/OptionTargets.h"
#include "settings/SkinChoice.h"
#include "settings/TSettingsForm.h"
#include "ui_TSettingsForm.h"

void TSettingsForm::ConnectSkinAndSortChoices() {
  // Only the operator's choice acts: selecting an item from code loads nothing.
  connect(ui_->SkinsComboBox, &QComboBox::activated, this, [this] { SkinsComboBoxChange(); });
  connect(ui_->sortComboBox, &QComboBox::activated, this, [this] { sortComboBoxChange(); });
}

// Runs after the main window chose and loaded its skin at its first showing:
// the list shows that skin, and only a skin the folder lacks is loaded here,
// since the window could not have loaded it either.
void TSettingsForm::SelectConfiguredSkin() {
  QComboBox* skins = ui_->SkinsComboBox;
  if (skins->count() == 0) {
    Log::message(QStringLiteral("Skins: No skin found in <") + APPDIR + QStringLiteral("/skins>"));
    return;
  }
  const OptionTargets* targets = effects_->Targets();
  const bool windowed = targets ? targets->Windowed() : RunsWindowedByCommandLine();
  const QString configured = TPropertyStorage::ReadString(
      QStringLiteral("TMainForm"), windowed ? QStringLiteral("Windowed Skin") : QStringLiteral("Skin"),
      SkinChoice::kDefaultSkin);
  QStringList fileNames;
  for (int i = 0; i < skins->count(); ++i) fileNames << skins->itemData(i).toString();
  const SkinChoice choice(fileNames, configured);
  skins->setCurrentIndex(choice.Selected());
  if (choice.Matched()) return;
  Log::message(QStringLiteral("Unable to find skin <") + choice.Configured() +
               QStringLiteral(">. Using default skin <") + skins->currentText() + QLatin1Char('>'));
  SkinsComboBoxChange();
}

void TSettingsForm::SkinsComboBoxChange() {
  DisableControls();
  const int selected = ui_->SkinsComboBox->currentIndex();
  if (selected < 0) {
    EnableControls();
    return;
  }
  const QString fileName = ui_->SkinsComboBox->itemData(selected).toString();
  try {
    // The display tick paints the window; the skin is rebuilt only between two ticks. The
    // targets are asked again after every turn, as the main window may go meanwhile.
    OptionTargets* targets = nullptr;
    while ((targets = effects_->Targets()) != nullptr && targets->SpectrumBusy())
      QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    if (targets == nullptr) {
      Log::message(QStringLiteral("Skin change: no main window to load <") + fileName + QLatin1Char('>'));
    } else {
      targets->SetSpectrumBusy(true);
      try {
        targets->LoadSkin(fileName);
      } catch (...) {
        // A failed load must not keep the display tick away for good.
        targets->SetSpectrumBusy(false);
        throw;
      }
      targets->SetSpectrumBusy(false);
    }
  } catch (const std::exception& error) {
    Log::error(QStringLiteral("Error changing skin! Error <") + QString::fromUtf8(error.what()));
  } catch (...) {
    Log::error(QStringLiteral("Error changing skin! Error <unknown error"));
  }
  EnableControls();
}
