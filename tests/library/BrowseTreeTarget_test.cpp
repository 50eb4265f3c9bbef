/*
 * Library files are imported into a real browse tree through BrowseTreeTarget, and the tests check
 * the resulting rows, song counts and exported lines. Each import takes its roots, captions and
 * sort mode from a LibraryImportInput and must reach kImportDone before the tree is examined. The
 * first caption is the list of all songs, so roots 0 and 1 fill sub-libraries 1 and 2. Since a
 * song can be reached through several lists and rows, the export tests check that it still yields
 * one line per song.
 */
#include "library/BrowseTreeTarget.h"

#include <gtest/gtest.h>

#include "controls/TBrowseTree.h"
#include "core/TPropertyStorage.h"
#include "core/Translator.h"
#include "library/ImportState.h"
#include "library/LibraryCategories.h"
#include "library/LibraryExport.h"
#include "library/LibraryFile.h"
#include "library/LibraryImport.h"
#include "library/MusicRootPos.h"
#include "library/MusicRoots.h"
#include "tests/support/CountingSongStop.h"
#include "tests/support/TestEnvironment.h"

namespace {
// Rock gets three songs and Pop one. The first and last lines spell one artist two ways, "Lamps,
// The" and "The Lamps", and must meet in one row, hence the count of 2 expected for Coastline.
// Alive stands second, between Rock songs, so an export that goes list by list has to move it.
const QByteArray kLibrary =
    "Night Drive}|{Lamps, The}|{Coastline}|{/m/rock/Lamps/03 Night "
    "Drive.mp3}|{Pop}|{1998}|{3}|{4}|{211}|{23170\r\n"
    "Alive}|{Zefra}|{Gold}|{/m/pop/Zefra/Alive.mp3}|{Dance}|{2004}|{1}|{0}|{180}|{-1\r\n"
    "Hits}|{Various Artists}|{Hits}|{/m/rock/VA/hits.mp3}|{Pop}|{1999}|{2}|{0}|{1}|{-1\r\n"
    "Lamp Song}|{The Lamps}|{Coastline}|{/m/rock/Lamps/04 Lamp Song.mp3}|{Pop}|{1998}|{4}|{1}|{100}|{7\r\n";

// "row/sub-item:count" of every row of a sub-library, in row order.
QStringList rowsOf(const TBrowseTree& tree, int index) {
  QStringList rows;
  for (const auto& row : tree.GetLibraries().Objects(index)->Items) {
    for (const auto& sub : row.object->SubItems) {
      rows << QString("%1/%2:%3").arg(row.object->Name, sub.object->Name).arg(sub.object->Songs.size());
    }
  }
  return rows;
}
}  // namespace

TEST(BrowseTreeTarget, ImportFilesIntoTheTreeForTwoLayoutsAndExportsItBack) {
  ScopedDataDir data;
  writeFileBytes(LibraryFile::DatabasePath(), kLibrary);
  struct Layout {
    int mode;
    QStringList rock, pop;
  } layouts[] = {
      {1, {"Lamps, The/Coastline:2", "Various Artists/Hits:1"}, {"Zefra/Gold:1"}},
      {8, {"Coastline/Lamps, The:2", "Hits/Various Artists:1"}, {"Gold/Zefra:1"}},
  };
  // Each pass exports over the database file, so the second layout imports what the first one
  // wrote. That makes the round trip run twice, the second time from names already in display
  // form.
  for (const Layout& layout : layouts) {
    TBrowseTree tree;
    BrowseTreeTarget target(tree);
    ImportState state;
    CountingSongStop songStop;
    LibraryImport importer(state, target, songStop);
    LibraryImportInput input;
    input.rootPaths = {"/m/rock", "/m/pop"};
    input.rootNames = {"Rock", "Pop"};
    input.rowCaptions = {"All", "Rock", "Pop"};
    input.sortMode = layout.mode;
    importer.ImportLibrary(input);
    ASSERT_EQ(state.Value(), ImportState::kImportDone);
    ASSERT_EQ(tree.GetLibraries().Count(), 3);
    EXPECT_EQ(tree.GetLibraries().Strings(1), "Rock");
    // The expected rows are listed in sorted order, so the tree is sorted before they are
    // compared.
    tree.SortLibrary();
    EXPECT_EQ(rowsOf(tree, 1), layout.rock) << layout.mode;
    EXPECT_EQ(rowsOf(tree, 2), layout.pop) << layout.mode;
    EXPECT_EQ(tree.GetTotalSongCount(), 4);

    // Written back sub-library by sub-library, row by row: the same four lines.
    ASSERT_TRUE(LibraryExport::ExportLibrary(target.SongsForExport(), target.SubLibraryCount(), true));
    // Four lines each ending in a line feed split into five pieces, the last one empty. Rock's
    // three songs come first, which puts Alive at index 3.
    const QList<QByteArray> lines = readFileBytes(LibraryFile::DatabasePath()).split('\n');
    ASSERT_EQ(lines.size(), 5);
    EXPECT_TRUE(lines[0].startsWith("Night Drive}|{Lamps, The}|{Coastline}|{/m/rock/"));
    EXPECT_TRUE(lines[3].startsWith("Alive}|{Zefra"));
    QByteArray expected = kLibrary;
    expected.replace("The Lamps", "Lamps, The");  // written in display form
    QList<QByteArray> want = expected.split('\n'), got = lines;
    // The export groups songs by sub-library and row, so both sides are sorted to compare content
    // without regard to line order.
    std::sort(want.begin(), want.end());
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, want);
  }
}

TEST(BrowseTreeTarget, AnExpandedRowWritesEachSongOnce) {
  TBrowseTree tree;
  BrowseTreeTarget target(tree);
  tree.AddSubLibrary("All", -1);
  tree.AddSubLibrary("Rock", -1);
  for (const char* album : {"Coastline", "Harbor"}) {
    tree.AddSong("Lamps, The", album,
                 std::make_shared<TSong>("t", "The Lamps", album, QString("/m/%1.mp3").arg(album), "", "", "",
                                         "Rock", 0, 0));
  }
  tree.ShowSubLibrary(1, true);
  tree.SetSubLibrary(1);
  // Toggle is called only when no row is open yet, so that the row is expanded whichever state
  // showing the list left it in.
  if (tree.GetCurrentLibrary()->ExpandedRow < 0) {
    tree.GetCurrentLibrary()->SelectedRow = 0;
    tree.Toggle(false, false);
  }
  ASSERT_EQ(tree.GetCurrentLibrary()->Items.Count(), 3);  // the row and its two sub rows
  // The same two songs hang under the artist's row and again under its sub rows. Counting every
  // visible row would give four.
  EXPECT_EQ(target.SongsForExport().size(), 2u);
}

TEST(BrowseTreeTarget, ImportFilesRunsOfAnAlbumAsSongBySongFilingDoes) {
  // Albums of several songs (runs), broken by a malformed line, by a song of
  // another root and by a line under no root; an album that comes back later.
  QByteArray file;
  // Albums change every seven songs and repeat after five, so Album 0 covers songs 0 to 6 and
  // returns at 35 to 41 under another artist. Songs 9, 26 and 43 are malformed, six songs such as
  // 3 and 14 belong to Pop, and five such as 5 and 18 lie under no root. That leaves 52 songs to
  // file, 46 in Rock and 6 in Pop.
  for (int i = 0; i < 60; ++i) {
    const QByteArray album = "Album " + QByteArray::number(i / 7 % 5);
    const QByteArray root = i % 11 == 3 ? "/m/pop" : (i % 13 == 5 ? "/elsewhere" : "/m/rock");
    file += i % 17 == 9 ? QByteArray("Broken}|{line")
                        : "Song " + QByteArray::number(i) + "}|{Artist " + QByteArray::number(i / 21) +
                              "}|{" + album + "}|{" + root + "/" + QByteArray::number(i) +
                              ".mp3}|{Pop}|{2001}|{1}|{0}|{100}|{-1";
    file += "\r\n";
  }
  ScopedDataDir data;
  writeFileBytes(LibraryFile::DatabasePath(), file);
  const QStringList roots = {"/m/rock", "/m/pop"}, names = {"Rock", "Pop"};
  for (const int mode : {1, 7, 8}) {
    SCOPED_TRACE(mode);
    TBrowseTree imported, bySong;
    BrowseTreeTarget target(imported), bySongTarget(bySong);
    ImportState state;
    CountingSongStop songStop;
    LibraryImport importer(state, target, songStop);
    LibraryImportInput input;
    input.rootPaths = roots;
    input.rootNames = names;
    input.rowCaptions = {"All", "Rock", "Pop"};
    input.sortMode = mode;
    importer.ImportLibrary(input);
    ASSERT_EQ(state.Value(), ImportState::kImportDone);

    // The reference tree gets the same layout flags and captions as the import before its first
    // song, so a difference later can only come from how the songs were filed.
    bySongTarget.PrepareLayout(SortModeShowsSubItems(mode), SortModeShowsCovers(mode), SortModeGrouped(mode));
    for (const QString& caption : input.rowCaptions) bySong.AddSubLibrary(caption, -1);
    LibraryFile::LineReader reader(file);
    QString line;
    while (reader.Next(line)) {
      std::vector<LibraryFile::LineComplaint> complaints;
      const auto parsed = LibraryFile::ParseLine(line, complaints);
      // A line that does not parse and a path outside both roots both end as -1, so one check
      // skips them.
      const int root = parsed ? GetMusicRootPos(parsed->fileName, roots) : -1;
      if (root < 0) continue;
      const TSongPtr song = LibraryImport::SongFromLine(*parsed, names.at(root));
      QString category, subCategory;
      GetCategories(mode, category, subCategory, *song);
      bySong.AddSong(category, subCategory, song);
    }
    ASSERT_EQ(importer.ImportedSongs(), bySong.GetTotalSongCount());
    // Neither tree is sorted here, so this also compares the order in which songs were filed,
    // which the row counts below cannot show.
    QStringList importedOrder, bySongOrder;
    for (const TSongPtr& song : imported.GetAllSongs()) importedOrder << song->GetFileName();
    for (const TSongPtr& song : bySong.GetAllSongs()) bySongOrder << song->GetFileName();
    EXPECT_EQ(importedOrder, bySongOrder);
    for (int index = 0; index < 3; ++index)
      EXPECT_EQ(rowsOf(imported, index), rowsOf(bySong, index)) << index;
    EXPECT_EQ(imported.UpdateTitle, bySong.UpdateTitle);
  }
}

TEST(BrowseTreeTarget, ATranslatedAllIsTheRootsListsFirstRowSoEachSongIsWrittenOnce) {
  ScopedDataDir data;
  ScopedSettings settings;
  writeFileBytes(LibraryFile::DatabasePath(), kLibrary);
  const QString language = data.file(QStringLiteral("Deutsch.ini"));
  writeFileBytes(language, "[Other]\r\nAll=Alle\r\n");
  Translator translator;
  translator.Open(language);
  auto& doc = settings.store().Document();
  doc.writeString("MusicRoots", "Count", "3");
  doc.writeString("MusicRoots", "Name_0", "All");
  doc.writeString("MusicRoots", "Path_0", "Unknown");
  doc.writeString("MusicRoots", "Checked_0", "true");
  for (const int row : {1, 2}) {
    const QString name = row == 1 ? "Rock" : "Pop";
    doc.writeString("MusicRoots", QString("Name_%1").arg(row), name);
    // Gives /m/rock and /m/pop, the prefixes of the paths in kLibrary. Other folders would leave
    // the songs under no root.
    doc.writeString("MusicRoots", QString("Path_%1").arg(row), "/m/" + name.toLower());
    doc.writeString("MusicRoots", QString("Checked_%1").arg(row), "true");
  }
  MusicRoots roots;
  roots.Load({}, false);

  TBrowseTree tree;
  // The language file is opened before this and before the roots are loaded, so the tree's name
  // for the full list and the first caption are both "Alle".
  tree.AllText = Translate(QStringLiteral("All"));  // as the window names it
  BrowseTreeTarget target(tree);
  ImportState state;
  CountingSongStop songStop;
  LibraryImport importer(state, target, songStop);
  LibraryImportInput input;
  input.rootPaths = roots.GetRootPaths(false);
  input.rootNames = roots.GetRootNames(false);
  input.rowCaptions = roots.RowCaptions();
  input.sortMode = 6;
  importer.ImportLibrary(input);
  ASSERT_EQ(state.Value(), ImportState::kImportDone);
  for (int index = 0; index < 3; ++index) tree.ShowSubLibrary(index, true);

  ASSERT_EQ(tree.GetLibraries().Count(), 3);
  EXPECT_EQ(tree.GetLibraries().Strings(0), "Alle");
  EXPECT_EQ(tree.GetLibraries().Objects(0)->SongCount, 4);
  // The first list holds all four songs and Rock and Pop hold the same four between them. Writing
  // out every list would give eight lines, so the count of four shows that "Alle" was recognised
  // as the full list.
  ASSERT_TRUE(LibraryExport::ExportLibrary(target.SongsForExport(), target.SubLibraryCount(), true));
  EXPECT_EQ(readFileBytes(LibraryFile::DatabasePath()).count('\n'), 4);
}
