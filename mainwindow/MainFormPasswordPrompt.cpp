/*
 * Asks through the factory's password window and hands the focus request to the main window.
 */
#include "mainwindow/MainFormPasswordPrompt.h"

#include "core/TQuivFactory.h"
#include "mainwindow/TMainForm.h"
#include "settings/TPasswordNeededForm.h"

std::optional<QString> MainFormPasswordPrompt::AskPassword() {
  return GetFactory()->GetPasswordNeededForm()->Ask();
}

void MainFormPasswordPrompt::FocusBack() { form_.FocusBack(); }
