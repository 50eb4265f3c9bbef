// The settings dialog's "Colors and Fonts" page and its skins list.

#include <QComboBox>
#include <exception>

#include "platform/log/Log.h"
#include "settings/ColorsAndFontsPage.h"
#include "settings/DialogFontColorChooser.h"
#include "settings/OptionEffects.h"
#include "settings/OptionTargets.h"
#include "settings/TSettingsForm.h"
#include "ui_TSettingsForm.h"

void TSettingsForm::SetupColorsAndFontsPage() {
  FontColorChooser* chooser = services_.fontColorChooser;
  if (chooser == nullptr) {
    ownFontColorChooser_ = std::make_unique<DialogFontColorChooser>(this);
    chooser = ownFontColorChooser_.get();
  }
  const ColorsAndFontsPage::Widgets widgets{ui_->PageControl1,
                                            ui_->ColorsSheet,
                                            ui_->colorAndFontsListBox,
                                            ui_->changeColorButton,
                                            ui_->changeFontButton,
                                            ui_->shadowColorButton,
                                            ui_->shadowFontButton,
                                            ui_->resetChangesButton,
                                            ui_->applyToSkinButton,
                                            ui_->resetSkinButton,
                                            ui_->QuivLibraryControl,
                                            ui_->QuivSongControl,
                                            ui_->Queue,
                                            ui_->radioTreeView,
                                            ui_->SkinsComboBox};
  colorsAndFonts_ = std::make_unique<ColorsAndFontsPage>(*this, widgets, *chooser, nullptr);
}

void TSettingsForm::SetColorsAndFontsTargets(ColorsAndFontsTargets* targets) {
  colorsAndFonts_->SetTargets(targets);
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
    if (OptionTargets* targets = effects_->Targets()) {
      targets->LoadSkin(fileName);
    } else {
      Log::message(QStringLiteral("Skin change: no main window to load <") + fileName + QLatin1Char('>'));
    }
  } catch (const std::exception& error) {
    Log::error(QStringLiteral("Error changing skin! Error <") + QString::fromUtf8(error.what()) +
               QLatin1Char('>'));
  }
  EnableControls();
}
