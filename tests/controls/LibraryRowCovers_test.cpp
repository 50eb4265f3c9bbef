// The library browser's cover rows over the real cover cache and songs whose
// covers are embedded in their tags. The window's thread only draws what the
// cache already holds: it never asks the cache to look at a song (a folder of
// thousands without a cover once held the window up for a second), the row
// cover walker does, and each row ends up showing the cover it always showed,
// the first one of its songs, with the category check's warning logged once.

#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <atomic>

#include "controls/TLibrary.h"
#include "controls/TQuivLibraryControl.h"
#include "controls/TQuivListItem.h"
#include "controls/TQuivListSubItem.h"
#include "library/TCoverHandler.h"
#include "platform/log/Log.h"
#include "platform/tags/TagFile.h"
#include "tests/controls/BrowseTreeFixture.h"
#include "tests/controls/ListSkinFixture.h"
#include "tests/support/AudioFixtures.h"
#include "tests/support/TestEnvironment.h"

namespace {

using namespace skin;

// The real cache, counting where songs are asked for their covers.
class CountingCovers : public TCoverHandler {
 public:
  QImage GetCover(const TSongPtr& song, int size) override {
    (QThread::currentThread() == qApp->thread() ? onWindowThread : offWindowThread)++;
    return TCoverHandler::GetCover(song, size);
  }
  std::atomic<int> onWindowThread{0};
  std::atomic<int> offWindowThread{0};
};

const QColor kFirstCover{230, 30, 30};
const QColor kLastCover{30, 200, 60};

struct RowCase {
  const char* name;
  int songs;
  // The songs with an embedded cover, by place, and their colours.
  QList<std::pair<int, QColor>> covered;
  bool embeddedShown;
  // The colour the row's cover shows in the end; invalid: no song's.
  QColor shown;
};

class LibraryRowCovers : public ::testing::TestWithParam<RowCase> {
 protected:
  LibraryRowCovers() {
    window.resize(600, 700);
    window.show();
    control = new TQuivLibraryControl(&window);
    control->SetShowCovers(true);
    control->SetShowSubItems(false);
    control->ItemWithCoverHeight = 100;
    control->setGeometry(0, 0, 500, 600);
    apply(*control);
    control->SetBackgroundImage(solid(2000, 2000, kBackground));
    control->CoverHandler = &covers;
    Log::memory().clear();
  }
  ~LibraryRowCovers() override { delete control; }

  // An MP3 per song of one album, with the covers asked for embedded.
  void fill(const RowCase& row) {
    TBrowseTree& tree = control->Tree();
    tree.AddSubLibrary(QStringLiteral("All"), -1);
    for (int i = 0; i < row.songs; ++i) {
      const QString path = music.filePath(QStringLiteral("Folder/%1.mp3").arg(i, 4, 10, QLatin1Char('0')));
      QDir().mkpath(music.filePath(QStringLiteral("Folder")));
      ASSERT_TRUE(fixtures::writeAudioFile(path, 1));
      for (const auto& [place, colour] : row.covered) {
        if (place != i) continue;
        QImage cover(32, 32, QImage::Format_RGB32);
        cover.fill(colour);
        TagFile tags(path);
        ASSERT_TRUE(tags.setFrontCover(EncodeForTest(cover)));
        ASSERT_TRUE(tags.save());
      }
      tree.AddSong(QStringLiteral("Folder"), QStringLiteral("Songs"), makeSong(path, QStringLiteral("Rock")));
    }
    tree.SortLibrary();
    tree.SetSubLibrary(tree.GetLibraries().IndexOf(QStringLiteral("Rock")));
    control->ListChanged();
  }

  static QByteArray EncodeForTest(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 95);
    return bytes;
  }

  QColor coverSpot() {
    control->Paint();
    const QImage picture = control->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    const int size = control->GetCoverSize();
    return picture.pixelColor(kRowEnd + 2 + size / 2, kBand + 2 + size / 2);
  }

  static bool near(const QColor& a, const QColor& b) {
    return std::abs(a.red() - b.red()) <= 16 && std::abs(a.green() - b.green()) <= 16 &&
           std::abs(a.blue() - b.blue()) <= 16;
  }

  int warnings() const {
    return int(
        Log::memory().toText().count(QStringLiteral("WARNING: No covers found for category <Folder>")));
  }

  ScopedDataDir data;
  QTemporaryDir music;
  QWidget window;
  CountingCovers covers;
  TQuivLibraryControl* control = nullptr;
};

TEST_P(LibraryRowCovers, TheWindowThreadAsksNoSongAndTheRowShowsItsFirstCoverOnceWalked) {
  const RowCase& row = GetParam();
  covers.SetEmbeddedCoversShown(row.embeddedShown);
  fill(row);
  ASSERT_FALSE(HasFailure());

  const QColor before = coverSpot();
  if (row.shown.isValid()) {
    ASSERT_TRUE(QTest::qWaitFor([&] { return near(coverSpot(), row.shown); }, 30000));
    EXPECT_EQ(warnings(), 0);
  } else {
    ASSERT_TRUE(QTest::qWaitFor([&] { return warnings() == 1; }, 30000)) << warnings();
    for (const auto& [place, colour] : row.covered) EXPECT_FALSE(near(coverSpot(), colour));
  }
  EXPECT_FALSE(near(before, kLastCover)) << "the first frame cannot have waited for the walk";
  for (int paint = 0; paint < 5; ++paint) coverSpot();
  EXPECT_EQ(warnings(), row.shown.isValid() ? 0 : 1) << "the category is looked into once a listing";
  EXPECT_EQ(covers.onWindowThread.load(), 0);
  EXPECT_GT(covers.offWindowThread.load(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, LibraryRowCovers,
    ::testing::Values(RowCase{"FirstSongCovered", 3, {{0, kFirstCover}, {2, kLastCover}}, true, kFirstCover},
                      RowCase{"OnlyTheLastOfManyCovered", 120, {{119, kLastCover}}, true, kLastCover},
                      RowCase{"NoneCovered", 40, {}, true, QColor()},
                      RowCase{
                          "EmbeddedCoversOff", 20, {{0, kFirstCover}, {19, kLastCover}}, false, QColor()}),
    [](const ::testing::TestParamInfo<RowCase>& info) { return std::string(info.param.name); });

// A stop (an update of the library begins) drops the walks under way: the rows
// ask again at the next paint and their covers still come.
TEST_F(LibraryRowCovers, ARowWhoseWalkWasStoppedAsksAgainAndItsCoverArrives) {
  covers.SetEmbeddedCoversShown(true);
  fill(RowCase{"", 150, {{149, kLastCover}}, true, kLastCover});
  ASSERT_FALSE(HasFailure());
  coverSpot();
  control->StopAndWaitForCoverThread();
  ASSERT_TRUE(QTest::qWaitFor([&] { return near(coverSpot(), kLastCover); }, 30000));
  EXPECT_EQ(covers.onWindowThread.load(), 0);
}

// A sub-item made where a deleted one was (a row collapsed, a song refiled)
// is a row of its own: its songs are walked like any other's, never asked on
// the window's thread as if the deleted one's walk were its own.
TEST_F(LibraryRowCovers, ARowMadeWhereADeletedOneWasHasItsCoversWalked) {
  covers.SetEmbeddedCoversShown(true);
  fill(RowCase{"", 3, {{0, kFirstCover}}, true, kFirstCover});
  ASSERT_FALSE(HasFailure());
  ASSERT_TRUE(QTest::qWaitFor([&] { return near(coverSpot(), kFirstCover); }, 30000));

  const QString path = music.filePath(QStringLiteral("Other/new.mp3"));
  QDir().mkpath(music.filePath(QStringLiteral("Other")));
  ASSERT_TRUE(fixtures::writeAudioFile(path, 1));
  {
    QImage cover(32, 32, QImage::Format_RGB32);
    cover.fill(kLastCover);
    TagFile tags(path);
    ASSERT_TRUE(tags.setFrontCover(EncodeForTest(cover)));
    ASSERT_TRUE(tags.save());
  }
  TQuivListItem* row = control->Tree().GetCurrentLibrary()->Items.Objects(0);
  TQuivListSubItem* sub = row->SubItems.Objects(0);
  const QString name = sub->Name;
  sub->~TQuivListSubItem();
  auto* made = new (sub) TQuivListSubItem(name);
  made->Row = row;
  made->Songs = {makeSong(path, QStringLiteral("Rock"))};

  ASSERT_TRUE(QTest::qWaitFor([&] { return near(coverSpot(), kLastCover); }, 30000));
  EXPECT_EQ(covers.onWindowThread.load(), 0);
}

}  // namespace
