#pragma once
// The sixteen fonts of a skin's font file. Each key defaults to the current
// font, so a missing key keeps it; an unreadable font is logged and kept too.
// The operator's own copy of a skin's fonts lives in the data folder, one
// file per skin and window mode.

#include <QString>
#include <array>

#include "core/FontSpec.h"

class IniDocument;

struct SkinFonts {
  enum Key {
    CategoryFont,
    CategoryShadowFont,
    Font,
    ShadowFont,
    ExpandedFont,
    ExpandedShadowFont,
    SubItemFont,
    SubItemShadowFont,
    CountFont,
    AZBarFont,
    AZBarHotFont,
    SongsFont,
    SongsShadowFont,
    RadioFont,
    QueueFont,
    QueueShadowFont,
    KeyCount
  };
  std::array<TFontSpec, KeyCount> fonts;

  const TFontSpec& operator[](Key key) const { return fonts[key]; }
  TFontSpec& operator[](Key key) { return fonts[key]; }

  // Every key of ini read, the current fonts as defaults.
  static SkinFonts Read(const IniDocument& ini, const SkinFonts& current);

  // The operator's font file of a skin (its file name without extension) in
  // the data folder: "FontsWindowed_<skin>.ini" or "Fonts_<skin>.ini".
  static QString UserFilePath(bool windowed, const QString& skinName);

  // Writes every key into the font file at path, keeping the file's other keys.
  // The file is replaced whole or not at all; false with reason (when given)
  // saying why.
  bool Write(const QString& path, QString* reason = nullptr) const;
};
