#include "mainwindow/MainFormRootLibrary.h"

#include "controls/TQuivLibraryControl.h"
#include "core/LibraryScanMode.h"
#include "library/MainLibrary.h"
#include "mainwindow/TMainForm.h"

int MainFormRootLibrary::ScanMode() const { return LibraryScanMode.load(); }

void MainFormRootLibrary::AddSubLibrary(const QString& name) {
  form_.Library().Tree().AddSubLibrary(name, -1);
}

void MainFormRootLibrary::FindSongs(const QString& folderOrMode) { form_.Library().FindSongs(folderOrMode); }

void MainFormRootLibrary::CleanUpSongs(int rootIndex, bool remove) { form_.CleanUpSongs(rootIndex, remove); }

void MainFormRootLibrary::SetSubLibrary(int index) { form_.Library().Tree().SetSubLibrary(index); }

void MainFormRootLibrary::ShowSubLibrary(int index, bool show) {
  TQuivLibraryControl* browser = form_.libraryControl();
  browser->BeginUpdate();
  form_.Library().Tree().ShowSubLibrary(index, show);
  browser->EndUpdate();
}
