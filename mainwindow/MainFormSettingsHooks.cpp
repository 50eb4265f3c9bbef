/*
 * Carries out what the settings dialog asks of the main window and of the help and playlist
 * manager windows. It is bound to the dialog from construction until the window deletes it as a
 * child.
 */
#include "mainwindow/MainFormSettingsHooks.h"

#include "core/TQuivFactory.h"
#include "core/Translator.h"
#include "library/MainLibrary.h"
#include "library/TPlaylistManagerForm.h"
#include "mainwindow/THelp1Form.h"
#include "mainwindow/TMainForm.h"
#include "settings/TSettingsForm.h"

MainFormSettingsHooks::MainFormSettingsHooks(TMainForm& window, TSettingsForm* dialog)
    : QObject(&window), window_(window), dialog_(dialog) {
  if (dialog_) dialog_->SetHooks(this);
}

// When the window deletes its children, its own TMainForm part is already destroyed, so use only
// dialog_ here, never window_.
MainFormSettingsHooks::~MainFormSettingsHooks() {
  if (dialog_ && dialog_->Hooks() == this) dialog_->SetHooks(nullptr);
}

TBalloonHint* MainFormSettingsHooks::Balloon() { return window_.HintBalloon(); }

void MainFormSettingsHooks::AddAllSubLibrary() {
  window_.Library().Tree().AddSubLibrary(Translate(QStringLiteral("All")), 0);
}

void MainFormSettingsHooks::ShowHelp() { GetFactory()->GetHelpForm()->show(); }

void MainFormSettingsHooks::ShowPlaylistManager() {
  TPlaylistManagerForm* manager = window_.PlaylistManager();
  // Set before showing, so a mode left from an earlier use does not carry over.
  manager->queueMode = false;
  manager->show();
}

void MainFormSettingsHooks::SetTrayIconVisible(bool visible) {
  if (window_.trayIcon) window_.trayIcon->SetVisible(visible);
}
