#pragma once
// The key event a touch key stands for: a Qt key, the text it types and its
// modifiers. Empty (Key 0) where a key sends nothing.

#include <QString>
#include <Qt>

struct TouchKeyStroke {
  int Key = 0;
  QString Text;
  Qt::KeyboardModifiers Modifiers;

  bool IsEmpty() const { return Key == 0; }

  // The stroke that types text: its first character's key (the upper-case
  // character's code, as Qt numbers the Latin keys).
  static TouchKeyStroke ForText(const QString& text);
  // A Windows virtual-key code of a layout file; letters typed upper case when
  // upperCase. Codes other than Backspace, Tab, Return, space, the arrows,
  // digits and letters give nothing.
  static TouchKeyStroke ForKeyValue(int keyValue, bool upperCase);
  // A TouchKey::Special that sends a key; nothing for the latching ones
  // (Shift, Caps Lock, AltGr) and None.
  static TouchKeyStroke ForSpecial(int special);
};
