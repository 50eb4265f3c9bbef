/*
 * Turns the import check's requests into calls on the window, the library, the browser list, the
 * song commands and the settings dialog. It decides almost nothing itself: results such as the one
 * of FindSongs go back unchanged, and the order of the steps is the caller's. The references are
 * not checked, so the objects behind them have to exist before this one is made.
 */
#include "mainwindow/MainFormImportTarget.h"

#include <QWidget>

#include "controls/TQuivLibraryControl.h"
#include "core/Translator.h"
#include "library/MainLibrary.h"
#include "library/SongEditCommands.h"
#include "mainwindow/TMainForm.h"
#include "settings/TSettingsForm.h"

void MainFormImportTarget::SortLibrary() { browser_.Tree().SortLibrary(); }

QList<bool> MainFormImportTarget::RootChecks() { return library_.RootChecks(); }

void MainFormImportTarget::ShowSubLibrary(int index, bool show) {
  browser_.Tree().ShowSubLibrary(index, show);
}

void MainFormImportTarget::SetupVisibleComponents() { window_.SetupVisibleComponents(); }

void MainFormImportTarget::LoadQueue() { window_.loadQueue(); }

void MainFormImportTarget::ShowTrayIcon() {
  // Nothing happens without a tray icon or with one already shown, so repeated calls do no harm.
  if (window_.trayIcon && !window_.trayIcon->IsVisible()) window_.trayIcon->SetVisible(true);
}

// The browser's frame, the song list and the cover thread each take a turn of
// their own, so the window answers between them.
void MainFormImportTarget::EndLibraryUpdate() { browser_.EndUpdateInTurns(); }

bool MainFormImportTarget::RadioPanelVisible() { return radioPanel_.isVisible(); }

void MainFormImportTarget::SetInfo(const QString& text) { window_.SetInfo(text); }

// The leading :: reaches the free function; the plain name would find this method and recurse.
QString MainFormImportTarget::Translate(const QString& text) { return ::Translate(text); }

bool MainFormImportTarget::FindSongs(const QString& mode) { return library_.FindSongs(mode); }

// The web cover search leaves its choice with the song commands.
int MainFormImportTarget::CoverChoice() { return songEdits_.CoverChoice(); }
void MainFormImportTarget::ClearCoverChoice() { songEdits_.ClearCoverChoice(); }
// Choice 1 of CoverChoice goes with allSongs true and choice 2 with false; with 0 no choice is
// pending.
void MainFormImportTarget::StoreChosenCover(bool allSongs) { songEdits_.StoreChosenCover(allSongs); }
void MainFormImportTarget::FocusBack() { window_.FocusBack(); }

bool MainFormImportTarget::SettingsVisible() { return settings_.isVisible(); }

// The argument false leaves out unchecked roots, so an empty list means that none is checked.
QStringList MainFormImportTarget::CheckedRootPaths() { return library_.Roots().GetRootPaths(false); }

void MainFormImportTarget::ShowPage(int page) { settings_.ShowPage(page); }
