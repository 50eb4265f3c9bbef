/*
 * Lends the help window the main window's shortcut texts and focus check while both live.
 */
#include "mainwindow/MainFormHelpPartner.h"

#include "mainwindow/THelp1Form.h"
#include "mainwindow/TMainForm.h"

MainFormHelpPartner::MainFormHelpPartner(TMainForm& form, THelp1Form& help) : form_(form), help_(&help) {
  help.SetPartner(this);
}

MainFormHelpPartner::~MainFormHelpPartner() {
  // Another partner bound in the meantime stays bound, since only this object's own link is cut.
  if (help_ && help_->Partner() == this) help_->SetPartner(nullptr);
}

QString MainFormHelpPartner::ShortcutText(const QString& key) const { return form_.shortcutTexts.Text(key); }

void MainFormHelpPartner::CheckLibraryFocus() { form_.CheckLibraryFocus(); }
