#pragma once
// Qt keys and the X key symbols the keyboard types them with, for the keys a shortcut text can
// name: letters, digits, F1 to F35, the named keys of KeyText and the other printable characters.

#include <QList>

namespace X11KeySyms {

// The symbols of a key (Return is also the keypad's Enter, as both are "Enter"); empty when the
// key has none here.
QList<unsigned long> KeySymsOf(int qtKey);

// The Qt key of a symbol as the keyboard's first level gives it (a lower-case letter is its
// key); 0 when none.
int QtKeyOf(unsigned long keySym);

}  // namespace X11KeySyms
