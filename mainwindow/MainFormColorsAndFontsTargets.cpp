/*
 * Links the fonts page of the settings dialog to the main window's skin, reading and applying
 * fonts there without storing them here.
 */
#include "mainwindow/MainFormColorsAndFontsTargets.h"

#include "mainwindow/TMainForm.h"
#include "mainwindow/skin/WindowSkin.h"
#include "settings/TSettingsForm.h"

MainFormColorsAndFontsTargets::MainFormColorsAndFontsTargets(TMainForm& form, TSettingsForm* dialog)
    : QObject(&form), form_(form), dialog_(dialog) {
  if (dialog_) dialog_->SetColorsAndFontsTargets(this);
}

// When the form deletes this as its child, the TMainForm part is already destroyed, so only
// dialog_ may be used here, not form_.
MainFormColorsAndFontsTargets::~MainFormColorsAndFontsTargets() {
  if (dialog_) dialog_->SetColorsAndFontsTargets(nullptr);
}

SkinFonts MainFormColorsAndFontsTargets::CurrentFonts() const { return form_.Skin().CurrentFonts(); }

void MainFormColorsAndFontsTargets::ApplyFonts(const SkinFonts& fonts) { form_.Skin().ApplyFonts(fonts); }

bool MainFormColorsAndFontsTargets::Windowed() const { return form_.IsWindowed(); }
