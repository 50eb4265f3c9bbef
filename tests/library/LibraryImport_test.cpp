#include "library/LibraryImport.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QThread>
#include <algorithm>
#include <mutex>

#include "core/ProcessValues.h"
#include "library/ImportChunks.h"
#include "library/ImportState.h"
#include "library/ImportStateObserver.h"
#include "library/LibraryCleanUp.h"
#include "library/LibraryFile.h"
#include "library/TImportThread.h"
#include "platform/log/Log.h"
#include "tests/library/LibraryTestTarget.h"
#include "tests/support/CountingSongStop.h"
#include "tests/support/TestEnvironment.h"

namespace {
struct ImportFixture : ::testing::Test, ImportStateObserver {
  ScopedDataDir data;
  ImportState state;
  RecordingTarget target;
  std::mutex changesMutex;
  std::vector<std::pair<int, int>> changes;
  LibraryImportInput input;
  CountingSongStop songStop;

  // Called on whichever thread changes the state: the import's or the test's.
  void ImportStateChanged(int from, int to) override {
    std::lock_guard<std::mutex> lock(changesMutex);
    changes.emplace_back(from, to);
  }

  ImportFixture() {
    state.SetObserver(this);
    input.rootPaths = {"/m/rock", "/m/pop"};
    input.rootNames = {"Rock", "Pop"};
    input.rowCaptions = {"All", "Rock", "Pop", "Spotify"};
  }
  void writeLibrary(const QByteArray& bytes) { writeFileBytes(LibraryFile::DatabasePath(), bytes); }
  void import() {
    LibraryImport importer(state, target, songStop);
    importer.ImportLibrary(input);
  }
};

const QByteArray kTwoRoots =
    "Night Drive}|{Lamps, The}|{Coastline}|{/m/rock/Lamps/03 Night "
    "Drive.mp3}|{Pop}|{1998}|{3}|{4}|{211}|{23170\r\n"
    "Alive}|{Zefra}|{Gold}|{/m/pop/Zefra/Alive.mp3}|{Dance}|{2004}|{1}|{0}|{180}|{-1\r\n"
    "Stream}|{Zefra}|{Gold}|{spotify:track:1}|{Dance}|{2004}|{1}|{0}|{180}|{-1\r\n"
    "Broken}|{line\r\n"
    "Elsewhere}|{X}|{Y}|{/m/rock2/x.mp3}|{G}|{2000}|{1}|{0}|{1}|{-1\r\n"
    "Hits}|{Various Artists}|{Hits}|{/m/rock/VA/hits.mp3}|{Pop}|{1999}|{2}|{bad}|{1}|{-1\r\n"
    "Lamp Song}|{The Lamps}|{Coastline}|{/m/rock/Lamps/04 Lamp Song.mp3}|{Pop}|{1998}|{4}|{1}|{100}|{7";
}  // namespace

// A re-import stops the song playing before it files again, but only when
// there is a library to file: no roots or no lines leave the music alone.
TEST_F(ImportFixture, StopsTheSongPlayingOnlyWhenThereAreLinesToFile) {
  const struct {
    const char* name;
    QByteArray library;
    QStringList roots;
    int stops;
  } cases[] = {
      {"lines to file", kTwoRoots, {"/m/rock", "/m/pop"}, 1},
      {"empty library file", "", {"/m/rock", "/m/pop"}, 0},
      {"no roots", kTwoRoots, {}, 0},
  };
  for (const auto& c : cases) {
    writeLibrary(c.library);
    input.rootPaths = c.roots;
    input.rootNames = c.roots.isEmpty() ? QStringList{} : QStringList{"Rock", "Pop"};
    target = RecordingTarget();
    songStop.stops = 0;
    import();
    EXPECT_EQ(songStop.stops, c.stops) << c.name;
  }
}

TEST_F(ImportFixture, SongsLandInTheirRootsSubLibraryAndLayoutCategories) {
  writeLibrary(kTwoRoots);
  Log::memory().clear();
  struct Layout {
    int mode;
    bool subItems, covers, grouped;
    QStringList categories;  // per imported song, "category/subCategory"
  } layouts[] = {
      {1,
       true,
       false,
       false,
       {"Lamps, The/Coastline", "Zefra/Gold", "Various Artists/Hits", "Lamps, The/Coastline"}},
      {8,
       false,
       true,
       true,
       {"Coastline/Lamps, The", "Gold/Zefra", "Hits/Various Artists", "Coastline/Lamps, The"}},
  };
  for (const Layout& layout : layouts) {
    target = RecordingTarget();
    input.sortMode = layout.mode;
    import();
    EXPECT_EQ(target.subLibraries, input.rowCaptions);
    EXPECT_EQ(target.showSubItems, layout.subItems);
    EXPECT_EQ(target.showCovers, layout.covers);
    EXPECT_EQ(target.grouped, layout.grouped);
    QStringList categories, roots;
    for (const FiledSong& f : target.filed) {
      categories << f.category + "/" + f.subCategory;
      roots << f.subLibrary;
    }
    EXPECT_EQ(categories, layout.categories) << layout.mode;
    EXPECT_EQ(roots, (QStringList{"Rock", "Pop", "Rock", "Rock"}));
  }
  // Malformed lines are named by their number; the good lines around them still
  // import, and so does a line with a bad number, with the number's default.
  const QString log = Log::memory().toText();
  EXPECT_TRUE(log.contains("ImportLibrary: Line 4 has too few fields, skipped"));
  EXPECT_TRUE(log.contains("ImportLibrary: Unable to parse rating <bad>. Line 6"));
  EXPECT_EQ(target.filed[2].song->GetRating(), 0);
  const TSongPtr first = target.filed.front().song;
  EXPECT_EQ(first->GetRating(), 4);
  EXPECT_EQ(first->GetDuration(), 211);
  EXPECT_EQ(first->GainFactor, 23170);
  EXPECT_EQ(target.filed.back().song->GainFactor, 7);  // last line without CR LF
  EXPECT_TRUE(state.libraryComplete);
  EXPECT_FALSE(state.importRunning);
}

TEST_F(ImportFixture, StateSequencesForFileNoFileAndNoRoots) {
  writeLibrary(kTwoRoots);
  import();
  EXPECT_EQ(changes, (std::vector<std::pair<int, int>>{{0, 0}, {0, 1}}));
  int completed = 0;
  state.TickImportCheck({}, [&] { ++completed; });
  EXPECT_EQ(state.Value(), ImportState::kApplicationReady);
  EXPECT_EQ(completed, 1);

  changes.clear();
  state.SetImportState(ImportState::kImporting);
  QFile::remove(LibraryFile::DatabasePath());
  import();
  EXPECT_EQ(state.Value(), ImportState::kRefreshAll);
  EXPECT_TRUE(target.filed.size() == 4 && !state.libraryComplete);
  int scans = 0;
  state.TickImportCheck([&] { return ++scans > 0; }, {});
  EXPECT_EQ(scans, 1);
  EXPECT_EQ(changes, (std::vector<std::pair<int, int>>{{2, 0}, {0, 3}, {3, 0}}));

  changes.clear();
  writeLibrary("old");
  state.SetImportState(ImportState::kImporting);
  EXPECT_FALSE(LibraryImport::NeedsImport(state, 0));
  EXPECT_EQ(changes.back(), std::make_pair(0, 2));
  EXPECT_FALSE(QFile::exists(LibraryFile::DatabasePath()));
  EXPECT_EQ(readFileBytes(LibraryFile::BackupPath()), "old");
}

TEST_F(ImportFixture, Windows1252FileStillImports) {
  writeLibrary(QByteArray("Halo}|{Beyonc\xe9}|{I Am}|{/m/pop/b.mp3}|{Pop}|{2008}|{1}|{5}|{261}|{-1\r\n"));
  import();
  ASSERT_EQ(target.filed.size(), 1u);
  EXPECT_EQ(target.filed[0].song->GetArtist(), QString::fromUtf8("Beyoncé"));
}

TEST_F(ImportFixture, ImportCutShortEndsInStateOneAndIsNotComplete) {
  writeLibrary(kTwoRoots);
  target.afterAdd = [this] { state.SetImportState(ImportState::kImportDone); };
  import();
  EXPECT_EQ(target.filed.size(), 1u);
  EXPECT_EQ(state.Value(), ImportState::kImportDone);
  EXPECT_FALSE(state.libraryComplete);
}

TEST_F(ImportFixture, ImportThreadRunsTheImportAndIsJoined) {
  writeLibrary(kTwoRoots);
  TImportThread thread([this] { import(); });
  thread.start();
  thread.StopAndWait(state);
  EXPECT_TRUE(thread.isFinished());
  EXPECT_EQ(thread.State(), 0);
  EXPECT_EQ(state.Value(), ImportState::kImportDone);
  EXPECT_FALSE(state.importRunning);
}

TEST_F(ImportFixture, ExitDuringTheImportJoinsItAndKeepsTheLibraryFile) {
  writeLibrary(kTwoRoots);
  std::atomic<bool> filing{false};
  // The first song is filed only once the exit has asked the import to end.
  target.afterAdd = [&] {
    filing = true;
    while (state.Value() == ImportState::kImporting) QThread::yieldCurrentThread();
  };
  TImportThread thread([this] { import(); });
  thread.start();
  while (!filing) QThread::yieldCurrentThread();
  EXPECT_FALSE(LibraryCleanUp::CleanUpAtExit(&thread, nullptr, target, state));
  EXPECT_TRUE(thread.isFinished());
  EXPECT_EQ(target.filed.size(), 1u);
  EXPECT_FALSE(state.libraryComplete);
  EXPECT_EQ(readFileBytes(LibraryFile::DatabasePath()), kTwoRoots);
  EXPECT_FALSE(QFile::exists(LibraryFile::BackupPath()));
}

TEST_F(ImportFixture, ExitBeforeTheImportBeginsFilingEndsItToo) {
  writeLibrary(kTwoRoots);
  TImportThread thread([this] {
    // The exit's state 1 comes before the import reaches its lines.
    while (state.Value() == ImportState::kImporting) QThread::yieldCurrentThread();
    import();
  });
  thread.start();
  EXPECT_FALSE(LibraryCleanUp::CleanUpAtExit(&thread, nullptr, target, state));
  EXPECT_TRUE(target.filed.empty());
  EXPECT_EQ(state.Value(), ImportState::kImportDone);
  EXPECT_FALSE(state.libraryComplete);
  EXPECT_EQ(readFileBytes(LibraryFile::DatabasePath()), kTwoRoots);
}

TEST_F(ImportFixture, JunkLinesAreCountedNotLoggedOneByOne) {
  // A log line from the start of the program must outlive the import.
  Log::memory().clear();
  Log::message("start-up line");
  QByteArray bytes;
  const QByteArray junk[] = {"garbage without any separator\r\n", "a}|{b}|{c\r\n"};
  for (int i = 0; i < 200000; ++i) {
    bytes += junk[i % 2];
    if (i % 10000 == 0)
      bytes += QString("Good %1}|{A}|{B}|{/m/rock/%1.mp3}|{G}|{2000}|{1}|{3}|{60}|{-1\r\n").arg(i).toUtf8();
  }
  writeLibrary(bytes);
  import();
  EXPECT_EQ(target.filed.size(), 20u);
  const QStringList lines = Log::memory().toText().split('\n');
  const auto about = std::count_if(lines.begin(), lines.end(), [](const QString& line) {
    return line.contains("has no field separator") || line.contains("has too few fields") ||
           line.contains("Unable to parse") || line.contains("more malformed lines");
  });
  EXPECT_LE(about, 21);
  EXPECT_TRUE(Log::memory().toText().contains("ImportLibrary: … and 199980 more malformed lines"));
  EXPECT_TRUE(Log::memory().toText().contains("start-up line"));
}

TEST_F(ImportFixture, ALibraryParsedAheadImportsAsOneParsedByTheImport) {
  // More chunks than are parsed ahead of the filing, with malformed lines
  // early and late, so the log's order and line numbers show.
  QByteArray bytes;
  for (int i = 0; i < 30000; ++i) {
    if (i == 5 || i == 29000) bytes += "Broken}|{line\r\n";
    const char* root = i % 3 == 0 ? "pop" : "rock";
    bytes += QString("Song %1}|{Artist %2}|{Album %3}|{/m/%4/%1.mp3}|{Pop}|{2001}|{1}|{0}|{60}|{-1\r\n")
                 .arg(i)
                 .arg(i / 40)
                 .arg(i / 10 % 3)
                 .arg(root)
                 .toUtf8();
  }
  writeLibrary(bytes);
  const auto importLog = [] {
    QStringList lines;
    for (const QString& line : Log::memory().toText().split('\n')) {
      const qsizetype at = line.indexOf("ImportLibrary:");
      if (at >= 0) lines << line.mid(at);
    }
    return lines;
  };
  const auto filed = [this] {
    QStringList songs;
    for (const FiledSong& f : target.filed)
      songs << f.subLibrary + "|" + f.category + "|" + f.subCategory + "|" + f.song->GetFileName();
    return songs;
  };

  Log::memory().clear();
  import();
  const QStringList expectedSongs = filed();
  const QStringList expectedLog = importLog();
  ASSERT_EQ(expectedSongs.size(), 30000);
  ASSERT_TRUE(expectedLog.contains("ImportLibrary: Line 29002 has too few fields, skipped"))
      << expectedLog.join("\n").toStdString();

  // Parsed ahead for this very import, or for another one (whose parse the
  // import drops): the import files and logs the same either way.
  LibraryImportInput otherRoots = input;
  otherRoots.rootNames = QStringList{"Pop", "Rock"};
  LibraryImportInput otherLayout = input;
  otherLayout.sortMode = 1;
  LibraryImportInput otherFile = input;
  otherFile.libraryPath = DATADIR + "/Other.db";
  // The import also comes at once, while the file is still being cut into
  // chunks, and after a second parse ahead that replaced the first.
  const struct {
    const char* name;
    const LibraryImportInput& ahead;
    bool pause = true;
    const LibraryImportInput* before = nullptr;  // parsed ahead first
  } cases[] = {{"same", input},
               {"other roots", otherRoots},
               {"other layout", otherLayout},
               {"other file", otherFile},
               {"same, imported at once", input, false},
               {"other layout, then same", input, false, &otherLayout},
               {"same, then other roots", otherRoots, false, &input}};
  for (const auto& c : cases) {
    target = RecordingTarget();
    Log::memory().clear();
    CountingSongStop songStop;
    LibraryImport importer(state, target, songStop);
    if (c.before) importer.ParseAhead(*c.before);
    importer.ParseAhead(c.ahead);
    // Time to parse it all, as the player builds its window meanwhile.
    if (c.pause) QThread::msleep(300);
    importer.ImportLibrary(input);
    EXPECT_EQ(filed(), expectedSongs) << c.name;
    EXPECT_EQ(importLog(), expectedLog) << c.name;
  }

  // Parsed ahead and never imported (the player closed first): the workers
  // stop and nothing is filed.
  target = RecordingTarget();
  {
    CountingSongStop songStop;
    LibraryImport importer(state, target, songStop);
    importer.ParseAhead(input);
  }
  EXPECT_TRUE(target.filed.empty());
}

TEST_F(ImportFixture, ALibraryWrittenBackFromItsSongsIsByteForByteTheOneRead) {
  // Every rating, the duration and gain bounds and texts of several scripts,
  // in both roots, long enough to be parsed in chunks ahead of the filing.
  const char* durations[] = {"0", "1", "3599", "99999"};
  const char* gains[] = {"-1", "0", "7", "32767"};
  const char* titles[] = {"Song", "Ñandú Ëcho", "東京の夜", "Пісня"};
  QByteArray bytes;
  for (int i = 0; i < 20000; ++i) {
    const char* root = i % 7 < 3 ? "pop" : "rock";
    bytes +=
        QString("%1 %2}|{Artist %3}|{Album %4}|{/m/%5/Artist %3/%2.mp3}|{Pop}|{%6}|{%7}|{%8}|{%9}|{%10\r\n")
            .arg(QString::fromUtf8(titles[i % 4]))
            .arg(i)
            .arg(i / 40)
            .arg(i / 10 % 3)
            .arg(root)
            .arg(1990 + i % 30)
            .arg(i % 12 + 1)
            .arg(i % 6)
            .arg(durations[i / 6 % 4])
            .arg(gains[i / 24 % 4])
            .toUtf8();
  }
  writeLibrary(bytes);
  import();
  ASSERT_EQ(target.filed.size(), 20000u);
  QByteArray written;
  for (const FiledSong& f : target.filed) ASSERT_TRUE(LibraryFile::ExportSong(written, f.song.get()));
  EXPECT_TRUE(written == bytes);
  EXPECT_EQ(target.filed[3].subLibrary, QStringLiteral("Rock"));
  EXPECT_EQ(target.filed[2].subLibrary, QStringLiteral("Pop"));
}

// The detailed log names every song as it is filed, in file order, with the
// complaints about the lines between where they lie: the titles travel beside
// the lines, so a title given to the wrong line or lost at a chunk's edge shows.
TEST_F(ImportFixture, TheDetailedLogNamesEachSongInFileOrderBetweenTheComplaints) {
  QByteArray bytes;
  QStringList expected;  // the log's import lines, as the file's lines ask
  for (int i = 0; i < 4000; ++i) {
    const int line = i + 1;
    switch (i % 509) {  // fewer complaints than the log names one by one
      case 17:
        bytes += "Broken}|{line\r\n";
        expected << QString("ImportLibrary: Line %1 has too few fields, skipped").arg(line);
        continue;
      case 59:  // under no root: skipped without a word
        bytes += "Away}|{A}|{B}|{/elsewhere/x.mp3}|{G}|{2000}|{1}|{0}|{1}|{-1\n";
        continue;
      case 211:  // an old Windows-1252 line
        bytes += "Caf\xe9 " + QByteArray::number(i) + "}|{A}|{B}|{/m/pop/c" + QByteArray::number(i) +
                 ".mp3}|{G}|{2000}|{1}|{0}|{1}|{-1\r\n";
        expected << QString("ImportLibrary: Creating songs <Café %1>").arg(i);
        continue;
      case 353:  // a bad rating: complained about, then filed with its title
        bytes += "Rated " + QByteArray::number(i) + "}|{A}|{B}|{/m/rock/r" + QByteArray::number(i) +
                 ".mp3}|{G}|{2000}|{1}|{bad}|{1}|{-1\r\n";
        expected << QString("ImportLibrary: Unable to parse rating <bad>. Line %1").arg(line)
                 << QString("ImportLibrary: Creating songs <Rated %1>").arg(i);
        continue;
      default:
        break;
    }
    // Every tenth title empty: no note, yet a log line of its own.
    const QByteArray title = i % 10 == 3 ? QByteArray() : "Title " + QByteArray::number(i);
    bytes += title + "}|{Artist " + QByteArray::number(i / 40) + "}|{Album}|{/m/rock/" +
             QByteArray::number(i) + ".mp3}|{Pop}|{2001}|{1}|{0}|{60}|{-1\r\n";
    expected << "ImportLibrary: Creating songs <" + QString::fromUtf8(title) + ">";
  }
  ASSERT_GT(bytes.size(), 2 * ImportChunks::kChunkBytes);  // several chunks
  writeLibrary(bytes);
  Log::setDebugSwitches(true, true);
  for (const bool ahead : {false, true}) {
    target = RecordingTarget();
    Log::memory().clear();
    LibraryImport importer(state, target, songStop);
    if (ahead) importer.ParseAhead(input);
    importer.ImportLibrary(input);
    QStringList logged;
    for (const QString& line : Log::memory().toText().split('\n')) {
      const qsizetype at = line.indexOf("ImportLibrary: ");
      if (at >= 0 && (line.contains("Creating songs") || line.contains("Line "))) logged << line.mid(at);
    }
    // The first line that differs, readably.
    qsizetype at = 0;
    while (at < logged.size() && at < expected.size() && logged[at] == expected[at]) ++at;
    EXPECT_EQ(logged.size(), expected.size()) << (ahead ? "parsed ahead" : "parsed by the import");
    if (at < std::min(logged.size(), expected.size()))
      ADD_FAILURE() << (ahead ? "parsed ahead" : "parsed by the import") << ", line " << at << ": "
                    << logged[at].toStdString() << " instead of " << expected[at].toStdString();
  }
  Log::setDebugSwitches(false, false);
}
