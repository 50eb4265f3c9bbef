#include "library/MainLibrary.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>
#include <QWidget>
#include <memory>

#include "controls/TQuivLibraryControl.h"
#include "library/LibraryEditPartners.h"
#include "library/LibraryFile.h"
#include "library/TImportThread.h"
#include "tests/library/FakeScanPartners.h"
#include "tests/library/IdleEditPartners.h"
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
  QWidget window;
  TQuivLibraryControl* browser = new TQuivLibraryControl(&window);
  std::unique_ptr<MainLibrary> library =
      std::make_unique<MainLibrary>(*browser, roots, scanPartners, editPartners);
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
