/*
 * Moves a skin's fonts between a SkinFonts value and the sections and keys of an ini document,
 * with kEntries naming the place of each Key. Read starts from the current fonts and replaces
 * those the document gives in readable form; Write merges the fonts into the file at the given
 * path and saves it. UserFilePath only builds a path and touches no file.
 */
#include "core/SkinFonts.h"

#include <QFileInfo>

#include "core/FileSizeCaps.h"
#include "core/ProcessValues.h"
#include "platform/ini/IniDocument.h"
#include "platform/log/Log.h"

namespace {

struct Entry {
  const char* section;
  const char* key;
};

// Indexed by SkinFonts::Key, so the rows must stay in the enum's order: SongsFont is 11, and row
// 11 is "Songs list" / "Font". The section is needed to tell it from row 2, which has the same key
// name. A row too few would still compile and leave null names at the end.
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

// The order the keys are written in, as the skins' own font files list them.
constexpr SkinFonts::Key kWriteOrder[SkinFonts::KeyCount] = {SkinFonts::Font,
                                                             SkinFonts::ShadowFont,
                                                             SkinFonts::SubItemFont,
                                                             SkinFonts::SubItemShadowFont,
                                                             SkinFonts::CategoryFont,
                                                             SkinFonts::CategoryShadowFont,
                                                             SkinFonts::ExpandedFont,
                                                             SkinFonts::ExpandedShadowFont,
                                                             SkinFonts::CountFont,
                                                             SkinFonts::AZBarFont,
                                                             SkinFonts::AZBarHotFont,
                                                             SkinFonts::SongsFont,
                                                             SkinFonts::SongsShadowFont,
                                                             SkinFonts::QueueFont,
                                                             SkinFonts::QueueShadowFont,
                                                             SkinFonts::RadioFont};

}  // namespace

SkinFonts SkinFonts::Read(const IniDocument& ini, const SkinFonts& current) {
  SkinFonts read = current;
  for (int i = 0; i < KeyCount; ++i) {
    const QString section = QString::fromLatin1(kEntries[i].section);
    const QString key = QString::fromLatin1(kEntries[i].key);
    // The default is the current font written as text, so a missing key takes the same way through
    // ParseFontSpec as one that is there.
    const QString text = ini.readString(section, key, FormatFontSpec(current.fonts[i]));
    const std::optional<TFontSpec> font = ParseFontSpec(text);
    if (font) {
      read.fonts[i] = *font;
    } else {
      // Nothing to undo here: read began as a copy of current, so this slot still holds the
      // current font and the loop goes on with the next key.
      Log::error(QStringLiteral("LoadAndSetupFonts: [") + section + QStringLiteral("] ") + key +
                 QStringLiteral(": unreadable font <") + text + QStringLiteral(">, current font kept"));
    }
  }
  return read;
}

// DATADIR is read at each call, so it must be set before the first one.
QString SkinFonts::UserFilePath(bool windowed, const QString& skinName) {
  const QString base = windowed ? QStringLiteral("FontsWindowed") : QStringLiteral("Fonts");
  return DATADIR + QLatin1Char('/') + base + QLatin1Char('_') + skinName + QStringLiteral(".ini");
}

bool SkinFonts::Write(const QString& path, QString* reason) const {
  IniDocument ini;
  // A file that is there but cannot be read is not replaced: its keys would be lost.
  if (QFileInfo::exists(path) && !ini.load(path, FileSizeCaps::kFontFile)) {
    // The refusal comes from the load here; a failure further down gets its reason from the save.
    if (reason != nullptr) *reason = ini.loadRefusal();
    return false;
  }
  ini.setEncoding(TextEncoding::Utf8);
  // The loop variable is a Key, not a position: the second round has ShadowFont, which is 3, and
  // so takes kEntries[3] and fonts[3]. A new Key needs a place in this order as well as a row in
  // kEntries, or it is not written.
  for (const Key key : kWriteOrder) {
    ini.writeString(QString::fromLatin1(kEntries[key].section), QString::fromLatin1(kEntries[key].key),
                    FormatFontSpec(fonts[key]));
  }
  return ini.save(path, {}, reason);
}
