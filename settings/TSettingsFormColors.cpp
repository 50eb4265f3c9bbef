// The settings dialog's "Colors and Fonts" page.

#include <QComboBox>

#include "settings/ColorsAndFontsPage.h"
#include "settings/DialogFontColorChooser.h"
#include "settings/TSettingsForm.h"
#include "ui_TSettingsForm.h"

// Builds the page object that runs the dialog's colour and font widgets, and later hands it its
// targets. A chooser supplied through services_ is used as it is; with none there, the form makes
// a dialog-based one and keeps it in ownFontColorChooser_. Setup has to come first, because
// SetColorsAndFontsTargets goes straight through the page object that setup creates.
void TSettingsForm::SetupColorsAndFontsPage() {
  FontColorChooser* chooser = services_.fontColorChooser;
  if (chooser == nullptr) {
    ownFontColorChooser_ = std::make_unique<DialogFontColorChooser>(this);
    chooser = ownFontColorChooser_.get();
  }
  // The widgets are matched to the struct's members by position alone, so a reordered or inserted
  // entry could hand the page the wrong button.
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
