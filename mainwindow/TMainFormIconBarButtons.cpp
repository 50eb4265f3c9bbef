// The main window's side of the settings dialog's option list: the skin's
// buttons as option rows, the option effects' targets and the library clean-up
// a rebuild starts with.

#include "controls/TQuivButton.h"
#include "jukebox/Jukebox.h"
#include "library/LibraryCleanUp.h"
#include "mainwindow/MainFormAssembly.h"
#include "mainwindow/MainFormColorsAndFontsTargets.h"
#include "mainwindow/MainFormOptionTargets.h"
#include "mainwindow/MainFormParts.h"
#include "mainwindow/TMainForm.h"
#include "settings/TSettingsForm.h"
#include "ui_TMainForm.h"

namespace {
QList<QWidget*> asWidgets(const QList<TQuivButton*>& buttons) {
  QList<QWidget*> widgets;
  for (TQuivButton* button : buttons) widgets << button;
  return widgets;
}
}  // namespace

void MainFormAssembly::ConnectOptionTargets() {
  TSettingsForm* dialog = parts_->settingsForm;
  new MainFormOptionTargets(*window_, *ui_->songPositionSlider, dialog);
  new MainFormColorsAndFontsTargets(*window_, dialog);
}

void TMainForm::AddIconBarButtons() { parts_->settingsForm->AddIconBarButtons(asWidgets(skinButtons)); }

void TMainForm::RemoveIconBarButtons() { parts_->settingsForm->RemoveIconBarButtons(asWidgets(skinButtons)); }

// The one wiring of the library clean-up, whoever asks for it: the roots page,
// the option effects and the window itself.
void TMainForm::CleanUpSongs(int rootIndex, bool remove) {
  LibraryCleanUp::CleanUpSongs(rootIndex, remove, jukebox_.CleanUpPartners());
}
