#pragma once
// One key of the touch keyboard as its layout file describes it: what it shows
// and sends normally, with Shift and with AltGr, where it sits in the
// keyboard's own pixels and how it is coloured.

#include <QString>
#include <QStringList>

#include "core/FontSpec.h"

struct TouchKey {
  // The keys that do something other than type their caption. The numbers are
  // those of the layout files.
  enum Special {
    None = 0,
    Alt = 1,
    AltGr = 2,
    Shift = 3,
    CapsLock = 4,
    Ctrl = 5,
    NumLock = 6,
    ScrollLock = 7,
    Return = 8,
    NumAdd = 9,
    NumDivide = 10,
    NumDecimal = 11,
    NumSubtract = 12,
    NumMultiply = 13,
    Tab = 14,
    Windows = 15,
    Application = 16,
    Backspace = 17,
    Space = 18,
    Left = 19,
    Right = 20,
    Up = 21,
    Down = 22,
    PageDown = 23,
    PageUp = 24,
    Home = 25,
    End = 26,
  };
  static constexpr int kLastSpecial = End;
  // No key code: the caption's character is sent.
  static constexpr int kNoKeyValue = -1;

  QString Caption, ShiftCaption, AltGrCaption;
  int KeyValue = kNoKeyValue, ShiftKeyValue = kNoKeyValue, AltGrKeyValue = kNoKeyValue;
  int SpecialKey = None;
  TColor Color = 0x000000;          // black
  TColor ColorDown = 0x606060;      // dark grey
  TColor TextColor = 0xFFFFFF;      // white
  TColor TextColorDown = 0xFFFFFF;  // white
  int Width = 40, Height = 40;
  int X = 0, Y = 0;
  // Letters offered on a long press; set by the built-in layouts only, never
  // read from or written to a file.
  QStringList Accents;

  bool operator==(const TouchKey&) const = default;
};
