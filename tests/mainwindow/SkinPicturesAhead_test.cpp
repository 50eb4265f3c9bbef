// Skin and icon pictures decoded ahead on a helper: the window's readers give
// the same pictures and write the same log lines, in the same order, as when
// they read every picture themselves.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>

#include "mainwindow/skin/SkinArchives.h"
#include "mainwindow/skin/SkinPassword.h"
#include "platform/log/Log.h"
#include "tests/mainwindow/CustomGraphicsFlag.h"
#include "tests/support/PollUntil.h"
#include "tests/support/SkinFixtures.h"
#include "tests/support/TestEnvironment.h"

namespace {

// The log's lines without their time and thread.
QStringList aheadLogLines() {
  QStringList lines;
  for (const QString& line : Log::memory().toText().split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
    // Fields count from 0, so this drops the first three and keeps the rest of the line, spaces
    // included: "a b c two words" becomes "two words". Left in, the dropped fields would make two
    // otherwise equal readings differ.
    lines << line.section(QLatin1Char(' '), 3);
  }
  return lines;
}

// Two archives of the window: a skin and an icon archive.
struct AheadArchives {
  // Must stay the first member: the two paths below are initialised from it, and members are
  // initialised in the order they are declared. The folder goes with the struct, so it has to
  // outlive every reading made from it.
  QTemporaryDir app;
  QString skin = app.filePath(QStringLiteral("skins/Test.zip"));
  QString icons = app.filePath(QStringLiteral("Icons.zip"));
};

// What the readers gave for a list of names, one read after another.
struct Reading {
  std::vector<QImage> pictures;
  QStringList log;
  // Both counts are asked for after the last read. The tests still expect the full number here
  // then, so a picture taken by a reader goes on counting as decoded.
  int decodedAhead = 0;
  int takenAhead = 0;
};

// kNone never starts the helper and gives the reading the others are measured by. kRacing reads at
// once, so a picture may or may not be ready when its turn comes. kAllDecodedFirst waits for the
// helper, which makes the two counts predictable.
enum class Ahead { kNone, kRacing, kAllDecodedFirst };

// Opens both archives, bounds the pictures, decodes names ahead (the helper
// from the last on) as asked and reads each name with read.
Reading readAll(const AheadArchives& files, const QStringList& names, Ahead ahead, bool custom,
                const std::function<void(SkinArchives&)>& startAhead,
                const std::function<QImage(SkinArchives&, const QString&)>& read, int cleanPictures) {
  // Settings and archives are built anew for each reading, so no picture decoded ahead in one can
  // serve the next.
  ScopedSettings settings;
  if (custom) {
    // The custom graphic stands in for the first name alone; the other names still come from the
    // archives.
    const QString file = settings.data.file(names.front());
    QDir().mkpath(QFileInfo(file).path());
    writeFileBytes(file, solidPicture(Qt::magenta));
  }
  const CustomGraphicsFlag customGraphics(custom);
  SkinArchives archives(settings.data.path(), customGraphics);
  EXPECT_TRUE(archives.OpenSkin(files.skin));
  EXPECT_TRUE(archives.OpenIcons(files.icons));
  // Set before the helper starts, so that its pictures are held to the same 40 x 30 as those read
  // in place.
  archives.SetPictureBound(QSize(40, 30));
  if (ahead != Ahead::kNone) startAhead(archives);
  if (ahead == Ahead::kAllDecodedFirst) {
    // The count stops at the pictures that have nothing to log, so waiting for all the names would
    // run into the time limit.
    EXPECT_TRUE(PollUntil([&] { return archives.DecodedAhead() == cleanPictures; }));
  }
  // Cleared after the opening and the wait, so the log holds what the reads write. While racing,
  // the helper may still be at work, and a line of its own would show up here as a difference.
  Log::memory().clear();
  Reading reading;
  for (const QString& name : names) reading.pictures.push_back(read(archives, name));
  reading.log = aheadLogLines();
  reading.decodedAhead = archives.DecodedAhead();
  reading.takenAhead = archives.TakenAhead();
  return reading;
}

void expectSameReading(const Reading& inPlace, const Reading& ahead, const QStringList& names) {
  // The loop indexes both lists by the same i, so unequal lengths have to end the comparison
  // first. An ASSERT returns from this function only; the calling test goes on.
  ASSERT_EQ(inPlace.pictures.size(), ahead.pictures.size());
  for (size_t i = 0; i < inPlace.pictures.size(); ++i) {
    SCOPED_TRACE(names[int(i)].toStdString());
    EXPECT_EQ(inPlace.pictures[i].isNull(), ahead.pictures[i].isNull());
    EXPECT_TRUE(inPlace.pictures[i] == ahead.pictures[i]);
  }
  EXPECT_EQ(inPlace.log, ahead.log) << inPlace.log.join(QLatin1Char('\n')).toStdString() << "\n---\n"
                                    << ahead.log.join(QLatin1Char('\n')).toStdString();
}

// Handing the names over back to front sets the helper and the reader off from opposite ends, so a
// race can find some pictures ready and others not.
QStringList reversed(const QStringList& names) {
  QStringList list;
  for (auto name = names.rbegin(); name != names.rend(); ++name) list << *name;
  return list;
}

TEST(SkinPicturesAhead, SkinPicturesReadAheadAreThoseReadInPlaceWithTheSameLogLines) {
  AheadArchives files;
  ASSERT_TRUE(writeZip(files.skin,
                       {{QStringLiteral("Plain.png"), solidPicture(Qt::green, "PNG", QSize(40, 30))},
                        {QStringLiteral("Photo.jpg"), solidPicture(Qt::blue, "JPG", QSize(16, 8))},
                        // Scaled down to the bound, which the log tells.
                        {QStringLiteral("Wide.png"), solidPicture(Qt::red, "PNG", QSize(80, 10))},
                        {QStringLiteral("Broken.png"), QByteArray(300, 'x')},
                        {QStringLiteral("Locked.png"), solidPicture(Qt::cyan), SkinPassword()},
                        {QStringLiteral("Odd.gif"), solidPicture(Qt::yellow)}}));
  ASSERT_TRUE(writeZip(files.icons, {{QStringLiteral("Icon.png"), solidPicture(Qt::gray)}}));
  // Missing.png is in neither archive; Icon.png only in the icon archive.
  const QStringList names = {QStringLiteral("Plain.png"),  QStringLiteral("Photo.jpg"),
                             QStringLiteral("Wide.png"),   QStringLiteral("Broken.png"),
                             QStringLiteral("Locked.png"), QStringLiteral("Odd.gif"),
                             QStringLiteral("Missing.png"), QStringLiteral("Icon.png")};
  constexpr int kClean = 3;  // Plain, Photo, Icon: nothing to log beyond their reading
  const auto start = [&](SkinArchives& archives) { archives.DecodeAhead(reversed(names)); };
  struct Reader {
    const char* what;
    std::function<QImage(SkinArchives&, const QString&)> read;
  };
  const Reader readers[] = {
      {"picture reader",
       [](SkinArchives& archives, const QString& name) {
         QImage picture;
         // The result is dropped on purpose of the comparison: a failed load shows in the picture,
         // which starts out null.
         archives.LoadImage(name, picture);
         return picture;
       }},
      {"image reader of the custom controls",
       [](SkinArchives& archives, const QString& name) { return archives.LoadImage(name); }},
  };
  for (const Reader& reader : readers) {
    SCOPED_TRACE(reader.what);
    // With kNone neither start nor kClean is used.
    const Reading inPlace = readAll(files, names, Ahead::kNone, false, start, reader.read, kClean);
    // Two readings that both gave nothing would compare equal, so this check and the next make
    // sure that there is a picture and a log line to compare.
    ASSERT_FALSE(inPlace.pictures[0].isNull());
    EXPECT_TRUE(inPlace.log.join(QLatin1Char('\n')).contains(QStringLiteral("scaled down")));
    for (const Ahead ahead : {Ahead::kAllDecodedFirst, Ahead::kRacing}) {
      SCOPED_TRACE(ahead == Ahead::kRacing ? "racing the helper" : "all decoded first");
      const Reading read = readAll(files, names, ahead, false, start, reader.read, kClean);
      expectSameReading(inPlace, read, names);
      // While racing, the counts depend on timing, so they are checked only when the helper was
      // waited for.
      if (ahead == Ahead::kAllDecodedFirst) {
        EXPECT_EQ(read.decodedAhead, kClean);
        EXPECT_EQ(read.takenAhead, kClean);
      }
    }
  }
}

TEST(SkinPicturesAhead, IconsReadAheadAreThoseReadInPlaceAndACustomGraphicStillWins) {
  AheadArchives files;
  ASSERT_TRUE(writeZip(files.skin, {{QStringLiteral("Plain.png"), solidPicture(Qt::green)}}));
  ASSERT_TRUE(writeZip(files.icons,
                       {{QStringLiteral("Icons/64x64/Next.png"), solidPicture(Qt::green)},
                        {QStringLiteral("Icons/64x64/Stop.png"), solidPicture(Qt::blue, "PNG", QSize(64, 64))},
                        {QStringLiteral("Icons/64x64/Broken.png"), QByteArray(300, 'x')}}));
  // The first name is also where readAll puts the custom graphic. Next.png is the one picture
  // decoded ahead: Stop.png is scaled from 64 x 64 to 30 x 30, Broken.png does not decode and
  // Gone.png is not in the archive.
  const QStringList names = {QStringLiteral("Icons/64x64/Next.png"), QStringLiteral("Icons/64x64/Stop.png"),
                             QStringLiteral("Icons/64x64/Broken.png"), QStringLiteral("Icons/64x64/Gone.png")};
  const auto start = [&](SkinArchives& archives) { archives.DecodeIconsAhead(reversed(names)); };
  const auto read = [](SkinArchives& archives, const QString& name) { return archives.LoadIconImage(name); };
  for (const bool custom : {false, true}) {
    SCOPED_TRACE(custom ? "a custom graphic for the first icon" : "no custom graphic");
    const Reading inPlace = readAll(files, names, Ahead::kNone, custom, start, read, 1);
    EXPECT_EQ(inPlace.pictures[0].pixelColor(0, 0), custom ? QColor(Qt::magenta) : QColor(Qt::green));
    for (const Ahead ahead : {Ahead::kAllDecodedFirst, Ahead::kRacing}) {
      SCOPED_TRACE(ahead == Ahead::kRacing ? "racing the helper" : "all decoded first");
      // Stop.png is larger than the bound: scaled down, which the log tells.
      const Reading readAhead = readAll(files, names, ahead, custom, start, read, 1);
      expectSameReading(inPlace, readAhead, names);
      // The custom graphic is read in its member's place.
      if (ahead == Ahead::kAllDecodedFirst) EXPECT_EQ(readAhead.takenAhead, custom ? 0 : 1);
    }
  }
}

TEST(SkinPicturesAhead, ArchivesGoingWhileTheHelperWorksLeaveItToFinishAlone) {
  AheadArchives files;
  std::vector<SkinMember> members;
  QStringList names;
  // Forty pictures of 400 x 300 give the helper enough work to be likely still busy when the
  // archives go.
  for (int i = 0; i < 40; ++i) {
    names << QStringLiteral("Picture%1.png").arg(i);
    members.push_back({names.back(), solidPicture(Qt::green, "PNG", QSize(400, 300))});
  }
  ASSERT_TRUE(writeZip(files.skin, members));
  ASSERT_TRUE(writeZip(files.icons, {{QStringLiteral("Icon.png"), solidPicture(Qt::gray)}}));
  // How far the helper gets differs from run to run, so several rounds try several moments.
  for (int round = 0; round < 5; ++round) {
    ScopedSettings settings;
    const CustomGraphicsFlag customGraphics(false);
    auto archives = std::make_unique<SkinArchives>(settings.data.path(), customGraphics);
    ASSERT_TRUE(archives->OpenSkin(files.skin));
    archives->DecodeAhead(names);
    QImage first;
    EXPECT_TRUE(archives->LoadImage(names.front(), first));
    // Destroyed here, before the flag and the settings of the round. Nothing is checked
    // afterwards: the test passes by getting through every round without a crash or a hang.
    archives.reset();
  }
}

}  // namespace
