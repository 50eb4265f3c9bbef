#include "library/MainLibrary.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>
#include <QWidget>
#include <memory>

#include "controls/TQuivLibraryControl.h"
#include "core/OptionCaptions.h"
#include "core/OptionFlags.h"
#include "core/TOptionListModel.h"
#include "library/LibraryEditPartners.h"
#include "library/LibraryFile.h"
#include "library/TImportThread.h"
#include "tests/library/CountingDurationCache.h"
#include "tests/library/FakeScanPartners.h"
#include "tests/library/IdleEditPartners.h"
#include "tests/library/TagTestFiles.h"
#include "tests/support/TestEnvironment.h"

namespace {

constexpr int kImportWaitMs = 30000;

const QByteArray kLibraryLines =
    "Night Drive}|{Lamps, The}|{Coastline}|{/m/rock/a.mp3}|{Pop}|{1998}|{3}|{4}|{211}|{-1\r\n"
    "Alive}|{Zefra}|{Gold}|{/m/pop/b.mp3}|{Dance}|{2004}|{1}|{0}|{180}|{-1\r\n"
    "Intro}|{Zefra}|{Gold}|{/m/pop/c.mp3}|{Dance}|{2004}|{2}|{0}|{180}|{-1\r\n";

// A library with two roots beside a browser in a window, as the player builds it.
struct LibraryRig {
  LibraryRig() {
    roots.AddRow({QStringLiteral("Rock"), QStringLiteral("/m/rock"), true});
    roots.AddRow({QStringLiteral("Pop"), QStringLiteral("/m/pop"), true});
  }
  ScopedDataDir data;
  MusicRoots roots;
  FakeScanPartners scanPartners;
  IdleEditPartners editPartners;
  CountingDurationCache durations;
  QWidget window;
  TQuivLibraryControl* browser = new TQuivLibraryControl(&window);
  std::unique_ptr<MainLibrary> library =
      std::make_unique<MainLibrary>(*browser, roots, scanPartners, editPartners, durations);
};

enum class ImportWay { OnTheCallingThread, OnTheImportThread };

class MainLibraryImport : public ::testing::TestWithParam<ImportWay> {};

}  // namespace

TEST_P(MainLibraryImport, FillsTheLibrarysOwnTreeWhichTheBrowserShowsUntilTheLibraryGoes) {
  LibraryRig rig;
  writeFileBytes(LibraryFile::DatabasePath(), kLibraryLines);
  TBrowseTree* tree = &rig.library->Tree();
  ASSERT_EQ(&rig.browser->Tree(), tree);

  if (GetParam() == ImportWay::OnTheCallingThread) {
    rig.library->ImportNow(1);
  } else {
    rig.library->StartImport(1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return rig.library->ImportThread() == nullptr; }, kImportWaitMs));
  }
  EXPECT_EQ(tree->GetTotalSongCount(), 3);
  EXPECT_EQ(rig.browser->Tree().GetTotalSongCount(), 3);
  const TSongPtr kept = tree->GetSong(QStringLiteral("/m/pop/b.mp3"));
  ASSERT_NE(kept, nullptr);
  QList<TSongPtr> found;
  rig.browser->FindSongsMatching(true, QStringLiteral("zefra"), found);
  EXPECT_EQ(found.size(), 2) << "the browser searches the library's songs";

  rig.library.reset();
  // The browser is left with its own, empty tree and keeps working on it;
  // a song held elsewhere outlives the library.
  EXPECT_NE(&rig.browser->Tree(), tree);
  EXPECT_EQ(rig.browser->Tree().GetTotalSongCount(), 0);
  EXPECT_TRUE(rig.browser->Tree().GetLibraries().IsEmpty());
  EXPECT_EQ(kept->GetFileName(), QStringLiteral("/m/pop/b.mp3"));
  rig.browser->Tree().AddSubLibrary(QStringLiteral("All"), 0);
  rig.browser->Tree().Refresh();
  EXPECT_EQ(rig.browser->Tree().GetLibraries().Count(), 1);
}

INSTANTIATE_TEST_SUITE_P(MainLibrary, MainLibraryImport,
                         ::testing::Values(ImportWay::OnTheCallingThread, ImportWay::OnTheImportThread),
                         [](const auto& info) {
                           return info.param == ImportWay::OnTheCallingThread ? "OnTheCallingThread"
                                                                              : "OnTheImportThread";
                         });

TEST(MainLibrary, TheExitWritesTheLibraryFileOnlyFromALibraryThatHoldsSongs) {
  const struct {
    const char* name;
    bool imported;
    bool written;
    int lines;
  } cases[] = {
      {"an empty library leaves the file as it is", false, false, 1},
      {"an imported library writes its songs", true, true, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LibraryRig rig;
    writeFileBytes(LibraryFile::DatabasePath(), kLibraryLines);
    if (c.imported) rig.library->ImportNow(1);
    // One line left in the file: three again only when the exit writes the songs.
    writeFileBytes(LibraryFile::DatabasePath(), kLibraryLines.left(kLibraryLines.indexOf('\n') + 1));
    EXPECT_EQ(rig.library->CleanUpAtExit(), c.written);
    EXPECT_EQ(readFileBytes(LibraryFile::DatabasePath()).count('\n'), c.lines);
  }
}

namespace {

constexpr int kScanWaitMs = 60000;

// The second scan of a library, after a first one that filled it.
struct RescanRow {
  const char* name;
  const char* mode;  // "All" rebuilds from nothing, "Refresh_All" keeps what is filed
};

class MainLibraryRescan : public ::testing::TestWithParam<RescanRow> {
 protected:
  void SetUp() override {
    options = std::make_unique<TOptionListModel>(QStringList{OptionCaption::kUseId3TagsIfAvailable});
    options->TranslateRows([](const QString& text) { return text; });
    OptionFlags::setProperty(OptionCaption::kUseId3TagsIfAvailable, true);
    Log::memory().clear();
  }
  void TearDown() override { options.reset(); }

  // Runs a folder scan and waits for its end, which the partners are told of last.
  static bool scan(LibraryRig& rig, const QString& mode) {
    const int before = rig.scanPartners.afterScans;
    if (!rig.library->FindSongs(mode)) return false;
    return QTest::qWaitFor([&] { return rig.scanPartners.afterScans > before; }, kScanWaitMs);
  }

  std::unique_ptr<TOptionListModel> options;
};

}  // namespace

// A scan asks the duration cache before it measures a file and stores what it measured, so the
// next scan measures nothing: every play time then comes from the cache, as its log line says.
TEST_P(MainLibraryRescan, MeasuresOnlyWhatTheDurationCacheDoesNotKnow) {
  const RescanRow& row = GetParam();
  MusicFolder music;
  QStringList paths;
  for (int i = 0; i < 12; ++i) {
    paths << music.song(QStringLiteral("Band %1/Album/song%2.%3")
                            .arg(i % 3)
                            .arg(i)
                            .arg(i % 2 == 0 ? QStringLiteral("mp3") : QStringLiteral("ogg")),
                        2 + i % 3);
  }
  LibraryRig rig;
  while (rig.roots.Count() > 1) rig.roots.RemoveRow(rig.roots.Count() - 1);
  rig.roots.AddRow({QStringLiteral("Rock"), music.root(), true});
  ASSERT_TRUE(scan(rig, QStringLiteral("All")));
  MainLibrary* library = rig.library.get();
  ASSERT_EQ(library->Tree().GetTotalSongCount(), paths.size());
  EXPECT_EQ(rig.durations.Added(), paths.size());
  EXPECT_EQ(rig.durations.Hits(), 0);
  const QHash<QString, int> measured = rig.durations.Entries();
  for (const QString& path : paths) {
    SCOPED_TRACE(path.toStdString());
    ASSERT_TRUE(measured.contains(path));
    EXPECT_EQ(measured.value(path), library->Tree().GetSong(path)->GetDuration());
    EXPECT_GT(measured.value(path), 0);
  }
  EXPECT_TRUE(LogContains(QStringLiteral("FindSongs: Play times: 0 from the duration cache, 12 measured")));

  // Play times no file has: a song that gets one was not measured again.
  for (const QString& path : paths) rig.durations.Set(path, 600);
  rig.durations.ResetCounts();
  Log::memory().clear();
  const QString added = music.song(QStringLiteral("Band 0/Album/new.mp3"), 3);
  const bool rebuild = QString::fromLatin1(row.mode) == QLatin1String("All");
  if (rebuild) {
    // A rebuild fills an emptied library, as at a start without a library file.
    rig.library = std::make_unique<MainLibrary>(*rig.browser, rig.roots, rig.scanPartners, rig.editPartners,
                                                rig.durations);
    library = rig.library.get();
  }
  ASSERT_TRUE(scan(rig, QString::fromLatin1(row.mode)));

  ASSERT_EQ(library->Tree().GetTotalSongCount(), paths.size() + 1);
  EXPECT_EQ(rig.durations.Added(), 1) << "only the new file is measured";
  EXPECT_EQ(library->Tree().GetSong(added)->GetDuration(), 3);
  const int expectedHits = rebuild ? int(paths.size()) : 0;
  EXPECT_EQ(rig.durations.Hits(), expectedHits);
  for (const QString& path : paths) {
    const int seconds = library->Tree().GetSong(path)->GetDuration();
    if (expectedHits > 0)
      EXPECT_EQ(seconds, 600) << path.toStdString();
    else
      EXPECT_EQ(seconds, measured.value(path)) << "a refresh keeps the filed song " << path.toStdString();
  }
  EXPECT_TRUE(LogContains(
      QStringLiteral("FindSongs: Play times: %1 from the duration cache, 1 measured").arg(expectedHits)));
}

INSTANTIATE_TEST_SUITE_P(MainLibrary, MainLibraryRescan,
                         ::testing::Values(RescanRow{"Rebuild", "All"}, RescanRow{"Refresh", "Refresh_All"}),
                         [](const auto& info) { return std::string(info.param.name); });
