#pragma once
// The program's one table of key texts: a Qt key plus its modifiers becomes
// the shortcut text the settings and the key handlers compare ("Ctrl+Home",
// "Shift+A", "PgDn"). Also the classic virtual-key numbers of the browser,
// volume and media keys, which some handlers pass on or translate.

#include <QKeySequence>
#include <QString>
#include <Qt>

namespace KeyText {

// "Shift+", then "Ctrl+", then "Alt+", then the key's name; empty for a
// modifier key alone or a key without a name.
QString ShortCutText(int qtKey, Qt::KeyboardModifiers modifiers);

// The key's name alone: letters and digits as the capital character, "F1",
// "Enter" (Return and keypad Enter), "Up", "PgUp", "Space" and so on.
QString KeyName(int qtKey);

// The key a shortcut text stands for ("Ctrl+X", "PgDn"), for the menus that
// show it; empty for a text that names no key.
QKeySequence KeySequenceOf(const QString& text);

// 166 to 179 for the browser, volume and media-track keys and play/pause;
// 0 for every other key.
int VirtualKeyCode(int qtKey);

// Keys 166 to 178: handed on untouched by the lists.
bool IsPassThroughKey(int qtKey);

}  // namespace KeyText
