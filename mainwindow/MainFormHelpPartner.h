#pragma once
// The main window as the help window's partner. Made with the main window's
// input and bound to the help window for as long as both live: going away, it
// unbinds itself, so a help window that outlives the main window never calls
// into a window that is gone.

#include <QPointer>

#include "mainwindow/HelpWindowPartner.h"

class TMainForm;
class THelp1Form;

class MainFormHelpPartner : public HelpWindowPartner {
 public:
  MainFormHelpPartner(TMainForm& form, THelp1Form& help);
  ~MainFormHelpPartner() override;
  MainFormHelpPartner(const MainFormHelpPartner&) = delete;
  MainFormHelpPartner& operator=(const MainFormHelpPartner&) = delete;

  QString ShortcutText(const QString& key) const override;
  void CheckLibraryFocus() override;

 private:
  TMainForm& form_;
  QPointer<THelp1Form> help_;
};
