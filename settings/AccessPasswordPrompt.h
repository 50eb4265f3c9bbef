#pragma once
// What the access locks need of the main window: the window that asks for a
// password before a guarded command, and the guest's control given its focus
// back afterwards.

#include <QString>
#include <optional>

class AccessPasswordPrompt {
 public:
  virtual ~AccessPasswordPrompt() = default;
  // The text typed when the window was closed with OK; nothing when it was
  // closed any other way.
  virtual std::optional<QString> AskPassword() = 0;
  virtual void FocusBack() = 0;
};
