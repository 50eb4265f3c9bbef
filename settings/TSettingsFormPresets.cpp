// The settings dialog's three fixed option sets: each option goes through
// setProperty, so its effect runs at once, in the set's order.

#include <QComboBox>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>

#include "core/OptionCaptions.h"
#include "core/TOptionListModel.h"
#include "core/Translator.h"
#include "platform/log/Log.h"
#include "settings/OptionEffects.h"
#include "settings/OptionPresets.h"
#include "settings/OptionTargets.h"
#include "settings/TSettingsForm.h"
#include "ui_TSettingsForm.h"

namespace {
// The party hint stays long enough to be read out to the bar staff.
constexpr int kPartyHintMs = 20000;
constexpr int kPresetQueueSize = 5;
constexpr int kStandardFade = 4;
constexpr int kStandardOverlap = -4;
}  // namespace

void TSettingsForm::ApplyPreset(const QString& name, const std::vector<std::pair<QString, bool>>& settings) {
  Log::message(QStringLiteral("Settings: %1").arg(name));
  for (const auto& [caption, on] : settings) setProperty(caption, on);
}

void TSettingsForm::ParkCoversWhenHidden() {
  OptionTargets* targets = effects_->Targets();
  if (targets && !isPropertyOn(OptionCaption::kShowCoverImages)) targets->ParkCoverWindows();
}

void TSettingsForm::partyButtonClick() {
  ApplyPreset(QStringLiteral("Party settings"), OptionPresets::Party(LibraryViewMode()));
  ui_->queueSize->setValue(kPresetQueueSize);
  propertyList_->setSelectedRow(0);
  if (OptionTargets* targets = effects_->Targets()) {
    targets->ShowInformationBalloon(
        Translate(QStringLiteral("Party mode")),
        Translate(QStringLiteral("The menus are now hidden on the main screen! To change the mode again, open the "
                                 "Settings-dialog by pressing Ctrl+S. You can also press F1 for help...")),
        ui_->partyButton, kPartyHintMs);
  }
  ParkCoversWhenHidden();
  if (isVisible()) close();
}

void TSettingsForm::adminButtonClick() {
  ApplyPreset(QStringLiteral("Admin settings"), OptionPresets::Admin(LibraryViewMode()));
  propertyList_->setSelectedRow(0);
  ui_->queueSize->setValue(0);
  ParkCoversWhenHidden();
  if (isVisible()) close();
}

void TSettingsForm::StandardSettings() {
  // Runs from PostInit on a fresh installation, before the window's first
  // showing: the library and restart effects leave it to that showing.
  ApplyPreset(QStringLiteral("Standard settings"), OptionPresets::Standard(LibraryViewMode()));
  propertyList_->setSelectedRow(0);
  ui_->sortComboBox->setCurrentIndex(0);
  ui_->queueSize->setValue(kPresetQueueSize);
  ui_->trackBarFadeTime->setValue(kStandardFade);
  ui_->trackBarOverlap->setValue(kStandardOverlap);
  ParkCoversWhenHidden();
}
