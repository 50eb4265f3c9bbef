#include "mainwindow/skin/SkinFonts.h"

#include <gtest/gtest.h>

#include "platform/ini/IniDocument.h"
#include "platform/log/Log.h"

namespace {

SkinFonts currentFonts() {
  SkinFonts fonts;
  for (TFontSpec& font : fonts.fonts) font.Name = QStringLiteral("Tahoma");
  return fonts;
}

struct BadFontCase {
  const char* text;
  SkinFonts::Key key;
  const char* logged;  // null: nothing logged
};

// Broken font files keep the current fonts and say what they could not read.
TEST(SkinFontsBadInput, UnreadableFontsKeepTheCurrentOnes) {
  const BadFontCase cases[] = {
      {"[Library list]\r\nCount Font=junk\r\n", SkinFonts::CountFont, "[Library list] Count Font"},
      {"[Queue]\r\nQueue Font=", SkinFonts::QueueFont, nullptr},
      {"[Songs list]\r\nFont", SkinFonts::SongsFont, nullptr},
      {"[Radio", SkinFonts::RadioFont, nullptr},
      {"", SkinFonts::Font, nullptr},
      {"\xff\xfe\x00[\x00", SkinFonts::Font, nullptr},
  };
  for (const BadFontCase& c : cases) {
    SCOPED_TRACE(c.text);
    Log::memory().clear();
    IniDocument ini;
    ini.read(QByteArray(c.text));
    const SkinFonts read = SkinFonts::Read(ini, currentFonts());
    EXPECT_EQ(read[c.key].Name, QStringLiteral("Tahoma"));
    if (c.logged) {
      EXPECT_TRUE(Log::memory().toText().contains(QString::fromLatin1(c.logged)));
    }
  }
}

}  // namespace
