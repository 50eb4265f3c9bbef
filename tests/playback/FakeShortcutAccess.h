#pragma once
// A stand-in for the shortcut lock: counts the prompts and lets the first ones through.

#include "playback/ShortcutAccess.h"

class FakeShortcutAccess : public ShortcutAccess {
 public:
  // Shortcut-password prompts so far, and how many of the first ones are answered right.
  int prompts = 0;
  int passwordsGranted = 1000;

  bool checkShortcutPassword() override {
    ++prompts;
    return prompts <= passwordsGranted;
  }
};
