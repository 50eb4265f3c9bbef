#pragma once
// What the application key hook hands each key press to.

#include <QString>

class KeyHookHandler {
 public:
  virtual ~KeyHookHandler() = default;

  // text: the press as a shortcut text (KeyText::ShortCutText; empty for a modifier alone).
  // passOn comes in true; cleared, the key reaches no widget.
  virtual void KeyDown(const QString& text, bool& passOn) = 0;
};
