/*
 * Translates between Qt keys and X key symbols: by offset for letters and function keys, through a
 * table for named keys, and by their shared codes for other printable characters. X11KeyGrab uses
 * KeySymsOf to find the key codes to grab and QtKeyOf to name a key whose press arrives. Without
 * QORVANE_HAVE_X11_KEYGRAB both answer that there is no match.
 */
#include "platform/keygrab/X11KeySyms.h"

#include <Qt>

#ifdef QORVANE_HAVE_X11_KEYGRAB
#include <X11/keysym.h>

namespace {

struct NamedSym {
  int qtKey;
  unsigned long keySym;
};

// A key with two symbols lists both; a symbol with two keys finds its first.
constexpr NamedSym kNamed[] = {
    {Qt::Key_Backspace, XK_BackSpace}, {Qt::Key_Tab, XK_Tab},        {Qt::Key_Escape, XK_Escape},
    {Qt::Key_Return, XK_Return},       {Qt::Key_Enter, XK_KP_Enter}, {Qt::Key_Return, XK_KP_Enter},
    {Qt::Key_PageUp, XK_Prior},        {Qt::Key_PageDown, XK_Next},  {Qt::Key_End, XK_End},
    {Qt::Key_Home, XK_Home},           {Qt::Key_Left, XK_Left},      {Qt::Key_Up, XK_Up},
    {Qt::Key_Right, XK_Right},         {Qt::Key_Down, XK_Down},      {Qt::Key_Insert, XK_Insert},
    {Qt::Key_Delete, XK_Delete},       {Qt::Key_Pause, XK_Pause},    {Qt::Key_Print, XK_Print},
};

constexpr int kFunctionKeys = 35;

}  // namespace

namespace X11KeySyms {

QList<unsigned long> KeySymsOf(int qtKey) {
  // Letters give the lower-case symbol, the one typed without Shift: Key_C lies 2 past Key_A and
  // gives XK_a + 2, which is XK_c.
  if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return {XK_a + unsigned(qtKey - Qt::Key_A)};
  if (qtKey >= Qt::Key_F1 && qtKey < Qt::Key_F1 + kFunctionKeys)
    return {XK_F1 + unsigned(qtKey - Qt::Key_F1)};
  QList<unsigned long> symbols;
  for (const NamedSym& named : kNamed) {
    if (named.qtKey == qtKey) symbols << named.keySym;
  }
  // The printable Latin characters share their codes.
  if (symbols.isEmpty() && qtKey >= XK_space && qtKey <= XK_asciitilde) symbols << unsigned(qtKey);
  return symbols;
}

int QtKeyOf(unsigned long keySym) {
  if (keySym >= XK_a && keySym <= XK_z) return Qt::Key_A + int(keySym - XK_a);
  if (keySym >= XK_F1 && keySym < XK_F1 + kFunctionKeys) return Qt::Key_F1 + int(keySym - XK_F1);
  // The first match wins, so XK_KP_Enter gives Key_Enter although Key_Return lists it too; KeyText
  // names both "Enter".
  for (const NamedSym& named : kNamed) {
    if (named.keySym == keySym) return named.qtKey;
  }
  if (keySym >= XK_space && keySym <= XK_asciitilde) return int(keySym);
  return 0;
}

}  // namespace X11KeySyms

#else

namespace X11KeySyms {
QList<unsigned long> KeySymsOf(int) { return {}; }
int QtKeyOf(unsigned long) { return 0; }
}  // namespace X11KeySyms

#endif
