#pragma once
// The main window's keys: the fixed log-dump key, the media keys and the
// texts of [ShortCuts], turned into the window's commands. It acts only
// through KeyCommands and the idle counters, so it runs without the window.

#include <QString>
#include <Qt>

#include "mainwindow/input/KeyCommands.h"

class ShortcutTexts;
struct IdleState;

class MainKeyHandler {
 public:
  // All three outlive the handler.
  MainKeyHandler(KeyCommands& commands, IdleState& idle, const ShortcutTexts& texts);

  // A key pressed in the window or passed on by one of its lists (a Qt key
  // code); key becomes 0 when the key was used up. Key 0 does nothing.
  void MyKeyDown(KeyCommands::Source sender, int& key, Qt::KeyboardModifiers shift);

  // The radio tree's filters: its select key is the window's, never the tree's.
  // A press is compared without its modifiers, a release with them.
  void RadioTreeKeyPress(int& key);
  void RadioTreeKeyUp(int& key, Qt::KeyboardModifiers shift);

 private:
  // The configured text of name is not empty and is text.
  bool Is(const QString& text, const char* name) const;
  // Gives a media key the configured text it stands for; false for a media
  // key that is used up unseen.
  bool MediaKeyText(int key, QString& text) const;
  // Runs the first row text matches; ownText is the key's text before a
  // media key was given another.
  void Dispatch(KeyCommands::Source sender, int& key, const QString& text, const QString& ownText);
  static void DumpLog();

  KeyCommands& commands_;
  IdleState& idle_;
  const ShortcutTexts& texts_;
};
