/*
 * Reads a skin's fonts by walking a table of section and key names, starting from a copy of the
 * current fonts and replacing those that parse.
 */
#include "mainwindow/skin/SkinFonts.h"

#include "platform/ini/IniDocument.h"
#include "platform/log/Log.h"

namespace {

struct Entry {
  const char* section;
  const char* key;
};

// Row order must match SkinFonts::Key, as the loop uses one index for both: row 13 is "Radio Font"
// and fills RadioFont. A key added without a row would leave null names at the end.
constexpr Entry kEntries[SkinFonts::KeyCount] = {
    {"Library list", "Category Font"},
    {"Library list", "Category Shadow Font"},
    {"Library list", "Font"},
    {"Library list", "Shadow Font"},
    {"Library list", "Expanded Font"},
    {"Library list", "Expanded Shadow Font"},
    {"Library list", "SubItem Font"},
    {"Library list", "SubItem Shadow Font"},
    {"Library list", "Count Font"},
    {"Library list", "A-Z Bar Font"},
    {"Library list", "A-Z Bar - Hot Font"},
    {"Songs list", "Font"},
    {"Songs list", "Shadow Font"},
    {"Radio", "Radio Font"},
    {"Queue", "Queue Font"},
    {"Queue", "Queue Shadow Font"},
};

}  // namespace

SkinFonts SkinFonts::Read(const IniDocument& ini, const SkinFonts& current) {
  SkinFonts read = current;
  for (int i = 0; i < KeyCount; ++i) {
    const QString section = QString::fromLatin1(kEntries[i].section);
    const QString key = QString::fromLatin1(kEntries[i].key);
    // The default is the current font written as text, so a missing key goes through the parser as
    // well.
    const QString text = ini.readString(section, key, FormatFontSpec(current.fonts[i]));
    const std::optional<TFontSpec> font = ParseFontSpec(text);
    if (font) {
      read.fonts[i] = *font;
    } else {
      Log::error(QStringLiteral("LoadAndSetupFonts: [") + section + QStringLiteral("] ") + key +
                 QStringLiteral(": unreadable font <") + text + QStringLiteral(">, current font kept"));
    }
  }
  return read;
}
