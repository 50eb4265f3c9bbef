#include "mainwindow/MainFormImportTarget.h"


#include "controls/TQuivLibraryControl.h"
#include "core/TQuivFactory.h"
#include "core/Translator.h"
#include "library/MainLibrary.h"
#include "mainwindow/TMainForm.h"
#include "settings/TSettingsForm.h"
#include "ui_TMainForm.h"

void MainFormImportTarget::SortLibrary() { form_.library_->Tree().SortLibrary(); }

QList<bool> MainFormImportTarget::RootChecks() { return form_.library_->RootChecks(); }

void MainFormImportTarget::ShowSubLibrary(int index, bool show) {
  form_.library_->Tree().ShowSubLibrary(index, show);
}

void MainFormImportTarget::SetupVisibleComponents() { form_.SetupVisibleComponents(); }

void MainFormImportTarget::LoadQueue() { form_.loadQueue(); }

void MainFormImportTarget::ShowTrayIcon() {
  if (form_.trayIcon && !form_.trayIcon->IsVisible()) form_.trayIcon->SetVisible(true);
}

void MainFormImportTarget::EndLibraryUpdate() { form_.libraryControl()->EndUpdate(); }

bool MainFormImportTarget::RadioPanelVisible() { return form_.ui_->radioPanel->isVisible(); }

void MainFormImportTarget::SetInfo(const QString& text) { form_.SetInfo(text); }

QString MainFormImportTarget::Translate(const QString& text) { return ::Translate(text); }

bool MainFormImportTarget::FindSongs(const QString& mode) { return form_.library_->FindSongs(mode); }

// The web cover search leaves its choice with the song commands.
int MainFormImportTarget::CoverChoice() { return form_.songEdits_ ? form_.songEdits_->CoverChoice() : 0; }
void MainFormImportTarget::ClearCoverChoice() { form_.songEdits_->ClearCoverChoice(); }
void MainFormImportTarget::StoreChosenCover(bool allSongs) { form_.songEdits_->StoreChosenCover(allSongs); }
void MainFormImportTarget::FocusBack() { form_.FocusBack(); }

bool MainFormImportTarget::SettingsVisible() { return GetFactory()->GetSettingsForm()->isVisible(); }

QStringList MainFormImportTarget::CheckedRootPaths() { return form_.library_->Roots().GetRootPaths(false); }

void MainFormImportTarget::ShowPage(int page) { GetFactory()->GetSettingsForm()->ShowPage(page); }
