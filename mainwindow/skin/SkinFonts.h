#pragma once
// The sixteen fonts of a skin's font file. Each key defaults to the current
// font, so a missing key keeps it; an unreadable font is logged and kept too.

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
};
