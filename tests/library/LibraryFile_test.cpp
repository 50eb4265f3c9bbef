/*
 * Checks the library file from both ends: songs written as lines, lines read back with their
 * encodings, line ends and damage, and the replacement of the file on disk. LibraryFile formats
 * and parses single lines, its LineReader cuts raw bytes into lines, and LibraryExport writes a
 * whole library while the former one becomes the backup. A step hook called during a write can end
 * it by returning false or kill the process, so the files can be inspected after a break at a
 * chosen step. Hook and data folder are process-wide, so the hook is taken out again and a fixture
 * scopes the folder.
 */
#include "library/LibraryFile.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <csignal>
#include <cstring>
#include <random>

#include "core/ProcessValues.h"
#include "core/TSong.h"
#include "library/ImportState.h"
#include "library/LibraryExport.h"
#include "platform/log/Log.h"
#include "tests/support/TestEnvironment.h"

namespace {
TSongPtr nightDrive() {
  auto song =
      std::make_shared<TSong>("Night Drive", "The Lamps", "Coastline",
                              "/m/Lamps/Coastline/03 Night Drive.mp3", "Pop", "1998", "3", "Rock", 211, 4);
  // The constructor takes no gain. A song left without one is written with -1, as the fresh song
  // below shows.
  song->GainFactor = 23170;
  return song;
}
}  // namespace

TEST(LibraryFile, ExportedLineIsByteExact) {
  QByteArray out;
  ASSERT_TRUE(LibraryFile::ExportSong(out, nightDrive().get()));
  // The article moves behind the artist's name, and the rating is written before the duration
  // although the constructor takes them the other way round. The root name is not part of the
  // line.
  EXPECT_EQ(
      out,
      "Night Drive}|{Lamps, The}|{Coastline}|{/m/Lamps/Coastline/03 Night Drive.mp3}|{Pop}|{1998}|{3}|{4}|{"
      "211}|{23170\r\n");
  TSong fresh("Héllo", "Ärtist", "", "/m/x.flac", "", "", "", "Rock", 0, 0);
  // ExportSong appends to the buffer, so it is emptied before the next line is compared.
  out.clear();
  ASSERT_TRUE(LibraryFile::ExportSong(out, &fresh));
  // An empty year is written as 0000, while the other empty texts stay empty.
  EXPECT_EQ(out, QString("Héllo}|{Ärtist}|{}|{/m/x.flac}|{}|{0000}|{}|{0}|{0}|{-1\r\n").toUtf8());
  EXPECT_FALSE(LibraryFile::ExportSong(out, nullptr));
}

TEST(LibraryFile, TextsCannotShiftFieldsAndUnstorableFileNamesAreRefused) {
  TSong song("Live}|{Bonus\r\nTrack", "A", "B", "/m/x.mp3", "G", "2001", "1", "Rock", 5, 3);
  const auto line = LibraryFile::FormatSong(song);
  ASSERT_TRUE(line);
  const auto parsed = LibraryFile::ParseLine(*line, 1);
  ASSERT_TRUE(parsed);
  // Spaces pull the separator inside the title apart, and CR and LF each turn into one space,
  // hence the two spaces before Track.
  EXPECT_EQ(parsed->title, "Live} | {Bonus  Track");
  EXPECT_EQ(parsed->fileName, "/m/x.mp3");
  EXPECT_EQ(parsed->duration, 5);
  EXPECT_EQ(parsed->rating, 3);
  // A title may be altered to fit the format, but an altered file name would no longer lead to the
  // file, so such a song is refused as a whole.
  for (const char* name : {"/m/a}|{b.mp3", "/m/a\nb.mp3", "/m/a\rb.mp3"}) {
    TSong bad("T", "A", "B", name, "G", "2001", "1", "Rock", 5, 3);
    QByteArray out;
    EXPECT_FALSE(LibraryFile::ExportSong(out, &bad)) << name;
    EXPECT_TRUE(out.isEmpty());
  }
}

// A line needs a separator after its fifth field: the first case ends in an empty sixth field and
// is kept, the second stops at the genre and is dropped. The ### form separates only in a line
// without }|{, so the title x###y stays whole.
TEST(LibraryFile, ParsesTheReadersRules) {
  struct Case {
    const char* line;
    bool kept;
    const char* title = "";
    const char* year = "";
    const char* track = "";
    // Ratings up to 5 and durations up to 99999 are kept in the cases, while 99 and 100000 read as
    // 0. The gain is cut toward zero, so 12.7 gives 12 and -3.9 gives -3; 32767.9 still fits as
    // 32767, but 32768 falls back to -1.
    int rating = 0, duration = 0, gain = -1;
  } cases[] = {
      {"t}|{a}|{b}|{/m/f.mp3}|{g}|{", true, "t", "", "", 0, 0, -1},
      {"t}|{a}|{b}|{/m/f.mp3}|{g", false},
      {"t}|{a}|{b}|{/m/f.mp3", false},
      {"no separator at all", false},
      {"", false},
      {"x###y}|{a}|{b}|{/m/f.mp3}|{g}|{1999}|{7", true, "x###y", "1999", "7", 0, 0, -1},
      {"t###a###b###/m/f.mp3###g###1999###7###2###100###55", true, "t", "1999", "7", 2, 100, 55},
      {"t}|{a}|{b}|{/m/f.mp3}|{g}|{1999}|{7}|{2}|{100}|{12.7", true, "t", "1999", "7", 2, 100, 12},
      {"t}|{a}|{b}|{/m/f.mp3}|{g}|{1999}|{7}|{2}|{100}|{-3.9}|{extra", true, "t", "1999", "7", 2, 100, -3},
      // Numbers that do not parse or lie out of range read as their defaults.
      {"t}|{a}|{b}|{/m/f.mp3}|{g}|{1999}|{7}|{x}|{100}|{5", true, "t", "1999", "7", 0, 100, 5},
      {"t}|{a}|{b}|{/m/f.mp3}|{g}|{1999}|{7}|{2}|{1:40}|{5", true, "t", "1999", "7", 2, 0, 5},
      {"t}|{a}|{b}|{/m/f.mp3}|{g}|{1999}|{7}|{2}|{100}|{loud", true, "t", "1999", "7", 2, 100, -1},
      {"t}|{a}|{b}|{/m/f.mp3}|{g}|{}|{}|{99}|{-5}|{nan", true, "t", "", "", 0, 0, -1},
      {"t}|{a}|{b}|{/m/f.mp3}|{g}|{}|{}|{-1}|{100000}|{inf", true, "t", "", "", 0, 0, -1},
      {"t}|{a}|{b}|{/m/f.mp3}|{g}|{}|{}|{5}|{99999}|{32767.9", true, "t", "", "", 5, 99999, 32767},
      {"t}|{a}|{b}|{/m/f.mp3}|{g}|{}|{}|{0}|{0}|{32768", true, "t", "", "", 0, 0, -1},
      {"t}|{a}|{b}|{/m/f.mp3}|{g}|{}|{}|{0}|{0}|{-32768", true, "t", "", "", 0, 0, -32768},
      {"t}|{a}|{b}|{/m/f.mp3}|{g}|{}|{}|{0}|{0}|{-1e300", true, "t", "", "", 0, 0, -1},
  };
  int number = 0;
  for (const Case& c : cases) {
    const auto parsed = LibraryFile::ParseLine(QString::fromUtf8(c.line), ++number);
    ASSERT_EQ(parsed.has_value(), c.kept) << c.line;
    // A dropped line has no fields to compare.
    if (!parsed) continue;
    EXPECT_EQ(parsed->title, c.title) << c.line;
    EXPECT_EQ(parsed->fileName, "/m/f.mp3") << c.line;
    EXPECT_EQ(parsed->year, c.year) << c.line;
    EXPECT_EQ(parsed->track, c.track) << c.line;
    EXPECT_EQ(parsed->rating, c.rating) << c.line;
    EXPECT_EQ(parsed->duration, c.duration) << c.line;
    EXPECT_EQ(parsed->gainFactor, c.gain) << c.line;
  }
}

namespace {
// The paths are asked for at each call, after the data member has set up the folder of the test.
struct ExportFixture : ::testing::Test {
  ScopedDataDir data;
  QString db() const { return LibraryFile::DatabasePath(); }
  QString backup() const { return LibraryFile::BackupPath(); }
};
}  // namespace

TEST_F(ExportFixture, OnlyAllGivesAnEmptyFileAndAWriteRotatesTheBackup) {
  writeFileBytes(db(), "old\r\n");
  // The count includes "All", so 1 means that there are no roots. A library without songs is then
  // a valid result and is written as an empty file.
  ASSERT_TRUE(LibraryExport::ExportLibrary({}, 1, true));
  EXPECT_TRUE(QFile::exists(db()));
  EXPECT_EQ(readFileBytes(db()), QByteArray());
  EXPECT_EQ(readFileBytes(backup()), "old\r\n");

  const TSongPtr song = nightDrive();
  ASSERT_TRUE(LibraryExport::ExportLibrary({song.get()}, 2, true));
  EXPECT_TRUE(readFileBytes(db()).startsWith("Night Drive}|{"));
  // Only one former generation is kept: the empty file takes the backup's name and the old bytes
  // are gone.
  EXPECT_EQ(readFileBytes(backup()), QByteArray());
}

TEST_F(ExportFixture, RootsWithoutSongsKeepTheOldFileOnlyAsBackup) {
  writeFileBytes(db(), "old\r\n");
  // With a count of 3 there are roots, so having no songs is not written as an empty library. The
  // call returns false, yet the old file has already moved to the backup's name.
  EXPECT_FALSE(LibraryExport::ExportLibrary({}, 3, true));
  EXPECT_FALSE(QFile::exists(db()));
  EXPECT_EQ(readFileBytes(backup()), "old\r\n");
}

namespace {
// Set before the hook is installed, since strcmp needs a real string.
const char* deathStep = nullptr;
// Returns false at the chosen step only, which ends the export there; the other steps go on.
bool dieAtStep(const char* step) { return std::strcmp(step, deathStep) != 0; }
}  // namespace

TEST_F(ExportFixture, IncompleteLibraryOrDeathAtAnyStepLeavesCompleteGenerations) {
  const TSongPtr song = nightDrive();
  QByteArray newest;
  ASSERT_TRUE(LibraryFile::ExportSong(newest, song.get()));
  // Where the process dies, and what each name holds afterwards.
  struct Case {
    const char* step;
    // The backup changes before the library does. After "backup replaced" both names hold the old
    // bytes, and only the last step brings in the newest, so each name has a whole file at any of
    // these points.
    QByteArray db, backup;
  } cases[] = {
      {"piece written", "old\r\n", "older\r\n"}, {"synced", "old\r\n", "older\r\n"},
      {"backup staged", "old\r\n", "older\r\n"}, {"backup replaced", "old\r\n", "old\r\n"},
      {"library replaced", newest, "old\r\n"},
  };
  for (const Case& c : cases) {
    // A death after the backup was staged leaves both names on one file.
    QFile::remove(db());
    // With one file behind both names, writing the older bytes to the backup would change the
    // library as well, so each name must get a file of its own.
    QFile::remove(backup());
    writeFileBytes(db(), "old\r\n");
    writeFileBytes(backup(), "older\r\n");
    // The last argument says that the library is incomplete. The refusal must leave both files
    // alone, because the next export starts from them.
    EXPECT_FALSE(LibraryExport::ExportLibrary({song.get()}, 2, false));
    deathStep = c.step;
    LibraryFile::SetStepHookForTest(&dieAtStep);
    LibraryExport::ExportLibrary({song.get()}, 2, true);
    // Taken out before the files are checked, so that the export after the loop can run through.
    LibraryFile::SetStepHookForTest(nullptr);
    EXPECT_EQ(readFileBytes(db()), c.db) << c.step;
    EXPECT_EQ(readFileBytes(backup()), c.backup) << c.step;
  }
  // What a death leaves beside the library is cleared by the next write.
  ASSERT_TRUE(LibraryExport::ExportLibrary({song.get()}, 2, true));
  // Exactly these two names may remain; a staged file left by an interrupted write would show up
  // as a third.
  EXPECT_EQ(QDir(data.path()).entryList(QDir::Files), (QStringList{"Library.backup", "Library.db"}));
}

TEST(LibraryFile, LineReaderDecidesTheEncodingPerLineAndTakesEveryLineEnd) {
  struct Case {
    QByteArray bytes;
    // The number of lines whose bytes are not valid UTF-8 and were therefore read as Windows-1252.
    int windows1252Lines;
    // CR, LF and CR LF each end one line. In the mixed case the two CRs in a row enclose an empty
    // line, and so does LF followed by CR, because only the order CR LF counts as a single end.
    QStringList lines;
  } cases[] = {
      {"\xEF\xBB\xBF"
       "a\r\nb\r\n",
       0,
       {"a", "b"}},
      {"caf\xC3\xA9\nlast", 0, {QString::fromUtf8("café"), "last"}},
      {"Beyonc\xE9\r\n\xC3\xA9", 1, {QString::fromUtf8("Beyoncé"), QString::fromUtf8("é")}},
      {"a\rb\r\rc\r\nd\n\re", 0, {"a", "b", "", "c", "d", "", "e"}},
      {"\xC0\xAF", 1, {QString::fromUtf8("À¯")}},                // an overlong "/" is no UTF-8
      {"\xED\xA0\x80", 1, {QString::fromUtf8("í\u00A0€")}},      // nor is a surrogate
      {"\xEF\xBB\xBF\xE9t\xE9", 1, {QString::fromUtf8("été")}},  // a BOM does not make it UTF-8
      {"", 0, {}},
  };
  for (const Case& c : cases) {
    LibraryFile::LineReader reader(c.bytes);
    // Counting comes before reading, so it must not use up lines that Next still has to deliver.
    EXPECT_EQ(reader.LineCount(), c.lines.size()) << c.bytes.toHex().constData();
    QStringList lines;
    QString line;
    while (reader.Next(line)) lines << line;
    EXPECT_EQ(lines, c.lines) << c.bytes.toHex().constData();
    EXPECT_EQ(reader.Windows1252Lines(), c.windows1252Lines) << c.bytes.toHex().constData();
  }
}

TEST(LibraryFile, MixedEncodingsAndCrOnlyFilesKeepEverySong) {
  struct Case {
    const char* name;
    QByteArray bytes;
  } cases[2];
  cases[0].name = "ten Windows-1252 lines, then ten UTF-8 lines";
  cases[1].name = "twenty lines ended by CR alone";
  for (int i = 0; i < 20; ++i) {
    const QString line =
        QString::fromUtf8("Café %1}|{Motörhead}|{Ace}|{/m/%1.mp3}|{Rock}|{1980}|{1}|{2}|{3}|{4").arg(i);
    // The accented letters used here have the same bytes in Latin-1 and Windows-1252, so toLatin1
    // makes proper old lines. The change after ten lines would spoil half of the songs if the
    // encoding were decided once for the file.
    cases[0].bytes += (i < 10 ? line.toLatin1() : line.toUtf8()) + "\r\n";
    cases[1].bytes += line.toUtf8() + "\r";
  }
  for (const Case& c : cases) {
    LibraryFile::LineReader reader(c.bytes);
    EXPECT_EQ(reader.LineCount(), 20) << c.name;
    QString line;
    int songs = 0;
    while (reader.Next(line)) {
      const auto parsed = LibraryFile::ParseLine(line, songs + 1);
      ASSERT_TRUE(parsed) << c.name;
      EXPECT_EQ(parsed->title, QString::fromUtf8("Café %1").arg(songs)) << c.name;
      EXPECT_EQ(parsed->artist, QString::fromUtf8("Motörhead")) << c.name;
      EXPECT_EQ(parsed->gainFactor, 4) << c.name;
      ++songs;
    }
    EXPECT_EQ(songs, 20) << c.name;
  }
}

TEST_F(ExportFixture, LongTextsAreFiledAtTheLengthTheReaderKeeps) {
  // Two long fields on one line: each is cut alone, none pushes the others out.
  const QString longTitle(12000, QChar('t'));
  // With the pair added the text has 10000 UTF-16 units. A cut at 9999 would fall between the two
  // halves, so only the 9998 letters before the pair are kept.
  QString longArtist(9998, QChar('a'));
  longArtist += QString::fromUtf8("😀");  // a surrogate pair across the cut is never split
  TSong song(longTitle, longArtist, "Album", "/m/long.mp3", "Genre", "2001", "1", "Rock", 60, 3);
  Log::memory().clear();
  ASSERT_TRUE(LibraryExport::ExportLibrary({&song}, 2, true));
  // Two fields are cut but the log has one message, so it is written once for the song.
  EXPECT_EQ(Log::memory().toText().count("Text cut to 9999 characters </m/long.mp3>"), 1);
  LibraryFile::LineReader reader(readFileBytes(db()));
  QString line;
  ASSERT_TRUE(reader.Next(line));
  const auto parsed = LibraryFile::ParseLine(line, 1);
  ASSERT_TRUE(parsed);
  EXPECT_EQ(parsed->title, longTitle.left(9999));
  EXPECT_EQ(parsed->artist, longArtist.left(9998));
  EXPECT_EQ(parsed->album, "Album");
  EXPECT_EQ(parsed->fileName, "/m/long.mp3");
  EXPECT_EQ(parsed->rating, 3);
  // The file read back and written again is the same file.
  TSong again(parsed->title, parsed->artist, parsed->album, parsed->fileName, parsed->genre, parsed->year,
              parsed->track, "Rock", parsed->duration, parsed->rating);
  // Read before the second export, which replaces the file.
  const QByteArray first = readFileBytes(db());
  ASSERT_TRUE(LibraryExport::ExportLibrary({&again}, 2, true));
  EXPECT_EQ(readFileBytes(db()), first);
}

TEST(LibraryFile, MutatedLinesNeverBreakTheReader) {
  // Cut, doubled and garbled copies of good lines: each is read or skipped.
  const QByteArray good =
      "Night Drive}|{Lamps, The}|{Coastline}|{/m/a.mp3}|{Pop}|{1998}|{3}|{4}|{211}|{23170\r\n"
      "t###a###b###/m/f.mp3###g###1999###7###2###100###55\r\n";
  // The fixed seed repeats the same mutations in each run, so a failure can be reproduced.
  std::mt19937 random(7);
  int kept = 0;
  for (int round = 0; round < 3000; ++round) {
    QByteArray bytes = good;
    for (int edits = 1 + int(random() % 4); edits > 0; --edits) {
      const int at = int(random() % bytes.size());
      switch (random() % 4) {
        case 0:
          bytes.truncate(at);
          break;
        case 1:
          bytes.insert(at, "}|{");
          break;
        case 2:
          bytes[at] = char(random() % 256);
          break;
        default:
          // The length may reach past the end; QByteArray then removes just what is there.
          bytes.remove(at, int(random() % 8));
      }
      // The next edit takes a remainder by the size, which must not be zero.
      if (bytes.isEmpty()) bytes = "x";
    }
    LibraryFile::LineReader reader(bytes);
    QString line;
    int number = 0;
    while (reader.Next(line)) {
      if (const auto parsed = LibraryFile::ParseLine(line, ++number)) {
        ++kept;
        // The fields before the year end at the first separator, so none holds one.
        for (const QString& field :
             {parsed->title, parsed->artist, parsed->album, parsed->fileName, parsed->genre}) {
          EXPECT_FALSE(field.contains("}|{")) << line.toStdString();
        }
      }
    }
  }
  // Without a kept line the field checks above would not have run and the test would show nothing.
  EXPECT_GT(kept, 0);
}

namespace {
// One generation of the library: its number in every title and a line count
// of its own, so a file cut short or mixed from two generations shows.
std::vector<TSongPtr> generationSongs(int generation) {
  std::vector<TSongPtr> songs;
  // Neighbouring generations differ in length: generation 2 has 52 songs, 36 has 86 and 37 starts
  // again at 50.
  for (int i = 0; i < 50 + generation % 37; ++i) {
    songs.push_back(std::make_shared<TSong>(QString("g%1").arg(generation), "Artist", "Album",
                                            QString("/m/%1/%2.mp3").arg(generation).arg(i), "Pop", "2001",
                                            "1", "Rock", 60, 3));
  }
  return songs;
}

bool exportGeneration(int generation) {
  // The vector owns the songs behind the raw pointers, so it has to live until the export returns.
  const std::vector<TSongPtr> songs = generationSongs(generation);
  std::vector<const TSong*> pointers;
  for (const TSongPtr& song : songs) pointers.push_back(song.get());
  return LibraryExport::ExportLibrary(pointers, 2, true);
}

// The generation a file holds whole, or -1.
int completeGeneration(const QByteArray& bytes) {
  // A file cut inside its last field could still parse, so the closing line end is what shows that
  // the last line is whole.
  if (!bytes.endsWith("\r\n")) return -1;
  LibraryFile::LineReader reader(bytes);
  QString line;
  int generation = -1, lines = 0;
  while (reader.Next(line)) {
    const auto parsed = LibraryFile::ParseLine(line, ++lines);
    if (!parsed) return -1;
    // Skips the leading g, so g12 gives 12.
    const int own = parsed->title.mid(1).toInt();
    if (generation >= 0 && own != generation) return -1;
    generation = own;
  }
  // An empty file never sets the generation and gives -1. Otherwise the line count must fit the
  // number found, such as 52 lines for generation 2.
  return generation >= 0 && lines == 50 + generation % 37 ? generation : -1;
}

// Counts on across exports: with five steps each, 7 ends the process at the second step of the
// second export.
int stepsLeft = 0;
bool dieWhenCountedDown(const char*) {
  // SIGKILL cannot be caught, so no destructor or clean-up code gets to run, as in a sudden death
  // of the program.
  if (--stepsLeft == 0) ::raise(SIGKILL);
  return true;
}
}  // namespace

// Not a test of its own: the child process of the test below.
TEST(LibraryFileKilledChild, ExportsUntilKilled) {
  // An ordinary run of the tests reaches this one too and must neither export nor kill itself.
  if (qEnvironmentVariableIsEmpty("QORVANE_KILL_AT")) GTEST_SKIP() << "runs only as the kill test's child";
  // Points the child at its parent's folder before anything is written, so the parent finds the
  // files there.
  DATADIR = qEnvironmentVariable("QORVANE_KILL_DIR");
  stepsLeft = qEnvironmentVariableIntValue("QORVANE_KILL_AT");
  LibraryFile::SetStepHookForTest(&dieWhenCountedDown);
  const int first = qEnvironmentVariableIntValue("QORVANE_KILL_GENERATION");
  // Ten exports of five steps give 50 steps, more than the highest count of 15, so the kill comes
  // before the loop ends.
  for (int generation = first; generation < first + 10; ++generation) exportGeneration(generation);
  LibraryFile::SetStepHookForTest(nullptr);
}

TEST_F(ExportFixture, KilledAtRandomStepsOfExportsEachNameHoldsACompleteGeneration) {
  // Two exports give both names a file: generation 1 is the library and 0 its backup, the values
  // the comparison starts from.
  ASSERT_TRUE(exportGeneration(0));
  ASSERT_TRUE(exportGeneration(1));
  // The seed differs from run to run, so it goes into the trace below; putting it in here repeats
  // a failed run.
  const unsigned seed = std::random_device()();
  std::mt19937 random(seed);
  int generation = 2;
  int lastInLibrary = 1, lastInBackup = 0;
  for (int run = 0; run < 25; ++run) {
    // Five steps an export (piece written, synced, backup staged, backup
    // replaced, library replaced): the kill lands in one of the first three.
    const int killAt = 1 + int(random() % 15);
    SCOPED_TRACE(QString("seed %1, run %2, step %3").arg(seed).arg(run).arg(killAt).toStdString());
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QORVANE_KILL_AT", QString::number(killAt));
    environment.insert("QORVANE_KILL_DIR", data.path());
    environment.insert("QORVANE_KILL_GENERATION", QString::number(generation));
    child.setProcessEnvironment(environment);
    // Starts this same test program, with a filter that lets only the child test run.
    child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=LibraryFileKilledChild.*"});
    ASSERT_TRUE(child.waitForFinished(60000));
    // A normal exit would mean that the kill never happened and the files show nothing about an
    // interrupted export.
    ASSERT_EQ(child.exitStatus(), QProcess::CrashExit) << child.readAll().toStdString();
    // Whole generations, never older than before the run, the backup not newer.
    const int inLibrary = completeGeneration(readFileBytes(db()));
    const int inBackup = completeGeneration(readFileBytes(backup()));
    EXPECT_GE(inLibrary, lastInLibrary);
    EXPECT_GE(inBackup, lastInBackup);
    // Equal numbers are allowed: a kill after the backup was replaced and before the library was
    // leaves one generation under both names.
    EXPECT_GE(inLibrary, inBackup);
    lastInLibrary = inLibrary;
    lastInBackup = inBackup;
    // The child had ten numbers to use, so the next one starts above any generation that can be on
    // disk.
    generation += 10;
  }
}

TEST(LibraryFile, LineCountAgreesWithTheLinesReadForEveryMixOfLineEnds) {
  // Line ends and text in every order and across every word edge, with and
  // without a byte order mark.
  std::mt19937 random(11);
  // Four of the five places are line ends, so doubled, paired and reversed ones come up often
  // between the letters.
  const char alphabet[] = {'\r', '\n', 'a', '\r', '\n'};
  for (int round = 0; round < 4000; ++round) {
    QByteArray bytes = round % 5 == 0 ? QByteArray("\xef\xbb\xbf") : QByteArray();
    // Sizes run from 0 to 39, so empty input, with and without the mark, can occur as well.
    const int size = int(random() % 40);
    for (int i = 0; i < size; ++i) bytes += alphabet[random() % 5];
    LibraryFile::LineReader reader(bytes);
    const qsizetype counted = reader.LineCount();
    QString line;
    qsizetype read = 0;
    while (reader.Next(line)) ++read;
    ASSERT_EQ(counted, read) << bytes.toHex().constData();
  }
}
