#pragma once
// The dialog the root commands run in: it asks for folders and names, warns,
// and gives up its controls while a command runs. The settings dialog
// implements it; tests give a fake.

#include <QString>

class MusicRootDialog {
 public:
  virtual ~MusicRootDialog() = default;

  // The chosen folder, "" when cancelled.
  virtual QString PickFolder() = 0;
  // Proposes a name for the folder; the answer, "" for none.
  virtual QString AskName(const QString& folder, const QString& proposal) = 0;
  virtual void Warn(const QString& title, const QString& text) = 0;
  // The streaming service's switch: its row may be ticked only while it is on.
  virtual bool StreamingSwitchOn() const = 0;
  virtual void DisableControls() = 0;
  virtual void EnableControls() = 0;
  virtual void CloseDialog() = 0;
};
