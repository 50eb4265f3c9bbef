// Skins made to hurt, applied to the real main window (one 1920 x 1080
// offscreen monitor): font files over their cap or in a pipe, a design size
// that would blow the panels up, button pictures larger than the screen.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include "controls/TQuivButton.h"
#include "controls/TQuivLibraryControl.h"
#include "core/FileSizeCaps.h"
#include "mainwindow/TMainForm.h"
#include "playback/TMyQueue.h"
#include "tests/app/MainWindowFixture.h"
#include "tests/support/FifoWatchdog.h"
#include "tests/support/PictureFixtures.h"
#include "tests/support/SkinFixtures.h"

namespace {

// A font file of exactly size bytes naming the queue's font, padded with a
// comment of letters that compress no more than text does.
QByteArray fontFileOfSize(const char* queueFont, qint64 size) {
  QByteArray text = QByteArray("[Queue]\r\nQueue Font=") + queueFont + ", -20, fsBold, 0x00000000\r\n;";
  QRandomGenerator letters(11);
  while (text.size() < size) text.append(char('a' + letters.bounded(26)));
  return text;
}

class MainFormSkinBadInput : public MainWindowFixture {
 protected:
  void writeSkin(const char* name, const QByteArray& layout, std::vector<SkinMember> more = {}) {
    more.push_back({QStringLiteral("positions.ini"), positionsIni(5000) + layout});
    more.push_back({QStringLiteral("BackGround.png"), solidPicture(Qt::black, "PNG", QSize(1024, 768))});
    ASSERT_TRUE(writeZip(folders.app(QStringLiteral("skins/") + QLatin1String(name)), more));
  }
  bool logHas(const QString& text) const { return Log::memory().toText().contains(text); }
};

struct FontCapCase {
  const char* label;
  qint64 memberSize;
  qint64 userSize;        // 0: no file of the operator's, -1: a pipe in its place
  const char* queueFont;  // null: the font the queue had
  const char* logged;
};

TEST_F(MainFormSkinBadInput, FontFilesAreReadWithinTheirCap) {
  const qint64 cap = FileSizeCaps::kFontFile;
  const FontCapCase cases[] = {
      {"skin's at the cap", cap, 0, "Skin", nullptr},
      {"skin's over the cap", cap + 1, 0, nullptr, "Zip: refused member <Fonts.ini> of 262145 bytes"},
      {"operator's at the cap", 1000, cap, "User", nullptr},
      {"operator's over the cap", 1000, cap + 1, "Skin", "Fonts_Caps.ini>: larger than 262144 bytes"},
      {"operator's a pipe", 1000, -1, "Skin", "Fonts_Caps.ini>: a pipe"},
  };
  TMainForm form;
  const QString userFile = DATADIR + QStringLiteral("/Fonts_Caps.ini");
  for (const FontCapCase& c : cases) {
    SCOPED_TRACE(c.label);
    writeSkin("Caps.zip", "", {{QStringLiteral("Fonts.ini"), fontFileOfSize("Skin", c.memberSize)}});
    QFile::remove(userFile);
    QByteArray userBytes;
    if (c.userSize > 0) {
      userBytes = fontFileOfSize("User", c.userSize);
      writeText(userFile, userBytes);
    } else if (c.userSize < 0) {
      ASSERT_EQ(::mkfifo(QFile::encodeName(userFile).constData(), 0600), 0);
    }
    const QString before = form.queue()->ListFont(TListFont::Font).Name;
    Log::memory().clear();
    FifoWatchdog watchdog(userFile, std::chrono::seconds(20));
    form.LoadSkin(QStringLiteral("Caps.zip"));
    EXPECT_TRUE(watchdog.Finish()) << "the load waited on the pipe";
    EXPECT_EQ(form.queue()->ListFont(TListFont::Font).Name,
              c.queueFont ? QString::fromLatin1(c.queueFont) : before);
    if (c.logged) {
      EXPECT_TRUE(logHas(QString::fromLatin1(c.logged))) << Log::memory().toText().toStdString();
    }
    // The operator's file is never written over, whatever was read of it.
    if (c.userSize > 0) {
      EXPECT_EQ(readFileBytes(userFile), userBytes);
    } else if (c.userSize < 0) {
      EXPECT_TRUE(QFileInfo::exists(userFile));
    }
    EXPECT_FALSE(QFileInfo::exists(DATADIR + QStringLiteral("/Fonts.ini")));
  }
  QFile::remove(userFile);
}

// A 1 x 1 design would scale every panel some thousandfold; held to 320 x 200
// the panels grow six times at most, and the window's memory stays bounded
// through the load and a full paint.
TEST_F(MainFormSkinBadInput, ATinyDesignLoadsWithinBoundedMemory) {
  writeSkin("Tiny.zip", "[General]\r\nSkinWidth=1\r\nSkinHeight=1\r\n");
  TMainForm form;
  form.show();
  ASSERT_EQ(form.size(), QSize(1920, 1080));
  const qint64 added = fixtures::peakGrowthBytes([&form] {
    form.LoadSkin(QStringLiteral("Tiny.zip"));
    form.grab();
  });
  ASSERT_GE(added, 0) << "the kernel does not let the peak of resident memory be reset";
  std::printf("peak resident memory added by the load and paint: %lld KiB\n", added / 1024);
  EXPECT_LT(added, 300LL * 1024 * 1024) << added << " bytes";
  EXPECT_TRUE(logHas(QStringLiteral("[General] SkinWidth 1 is beyond what a screen shows, 320 used")));
  // The default library panel (69, 282, 295 x 453) at 1920 / 320 and 1080 / 200.
  EXPECT_EQ(form.libraryControl()->geometry(), QRect(414, 1522, 1770, 2446));
}

// A button picture larger than the design would be larger than the screen
// once scaled: it is decoded at the design size at most.
TEST_F(MainFormSkinBadInput, SkinButtonsAreNoLargerThanTheScreen) {
  writeSkin("Button.zip",
            "[Buttons]\r\nButtonCount=1\r\nButton1Function=NextSong\r\nButton1Image=Buttons\\Huge.png\r\n",
            {{QStringLiteral("Buttons/Huge.png"), solidPicture(Qt::blue, "PNG", QSize(2048, 1536))}});
  TMainForm form;
  ASSERT_EQ(form.size(), QSize(1920, 1080));
  form.LoadSkin(QStringLiteral("Button.zip"));
  ASSERT_EQ(form.skinButtons.size(), 1);
  const QSize button = form.skinButtons[0]->size();
  EXPECT_LE(button.width(), 1920);
  EXPECT_LE(button.height(), 1080);
  EXPECT_GE(button.width(), 1900);
  EXPECT_TRUE(
      logHas(QStringLiteral("Skin picture <Buttons/Huge.png>: 2048 x 1536 pixels scaled down to 1024 x 768")))
      << Log::memory().toText().toStdString();
}

}  // namespace
