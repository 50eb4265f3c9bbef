#pragma once
// What the help window needs from the main window: the configured shortcut
// texts it lists and the check that gives the keyboard focus back to the lists
// once the help is put away.

#include <QString>

class HelpWindowPartner {
 public:
  virtual ~HelpWindowPartner() = default;
  // The text of a [ShortCuts] key as the main window reads it ("Ctrl+H").
  virtual QString ShortcutText(const QString& key) const = 0;
  virtual void CheckLibraryFocus() = 0;
};
