/*
 * Checks both directions of the station list: Text and Write turn a flat list of nodes into ini
 * text, and Read turns a file's bytes back into groups of stations. Two tables of cases drive most
 * of it, one comparing exact output bytes, the other comparing the groups read and the log line
 * for each skipped line. The groups are flattened to one string so that a whole result is compared
 * at once. The log is shared by all tests, so it has to be emptied before the call whose lines are
 * examined. Further tests cover unreadable files, a round trip, the list beside the program, and
 * different line ends and byte-order marks.
 */
#include "mainwindow/RadioStationsFile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include "core/FileSizeCaps.h"
#include "platform/ini/IniDocument.h"
#include "platform/log/Log.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/TextFileForms.h"

namespace {

using Node = RadioStationsFile::Node;

// Only compared with the paths as text; the tests never create this folder.
const QString kData = QStringLiteral("/d/data");
const QString kJazz = QStringLiteral("/d/data/Radiostations/Jazz/jazz.pls");

// One writing case. The nodes are given as level, caption and path, and a station of level 1
// belongs to the nearest group of level 0 above it.
struct Case {
  const char* name;
  QList<Node> nodes;
  QByteArray expected;
};

class RadioStationsText : public ::testing::TestWithParam<Case> {};

// Compares bytes, so the CRLF line ends and the UTF-8 encoding are part of what is checked.
TEST_P(RadioStationsText, WritesOnlyStationsThatReadBack) {
  EXPECT_EQ(RadioStationsFile::Text(GetParam().nodes, kData), GetParam().expected);
}

// A group's header appears only if a station below it is kept: Rock has just the path "0", so
// nothing of it is written. "/d/data2/x.pls" begins with "/d/data" but not with that folder and a
// slash, so it counts as outside. Characters that would break a line are replaced one for one: in
// "A=B\r\nC" the equals sign gives one blank and the CR and LF give two, which makes "A B  C".
INSTANTIATE_TEST_SUITE_P(Favourites, RadioStationsText,
                         ::testing::Values(Case{"GroupsWithoutKeptStationsAreLeftOut",
                                                {{0, "Jazz", ""},
                                                 {1, "Jazz FM", kJazz},
                                                 {1, "Far", "/elsewhere/far.pls"},
                                                 {0, "Rock", ""},
                                                 {1, "Rock One", "0"}},
                                                "[Jazz]\r\nJazz FM=" + kJazz.toUtf8() + "\r\n"},
                                           Case{"StationsBeforeTheFirstGroupAreUnknown",
                                                {{1, "Lone", kJazz}},
                                                "[Unknown]\r\nLone=" + kJazz.toUtf8() + "\r\n"},
                                           Case{"APathThatOnlyStartsLikeTheDataFolderIsOutside",
                                                {{0, "G", ""}, {1, "S", "/d/data2/x.pls"}},
                                                ""},
                                           Case{"BreakingCharactersBecomeBlanks",
                                                {{0, "A]B\nC", ""}, {1, "A=B\r\nC", kJazz}},
                                                "[A B C]\r\nA B  C=" + kJazz.toUtf8() + "\r\n"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RadioStationsFile, ARenamedStationIsWrittenWithBlanksAndLogged) {
  ScopedDataDir dir;
  Log::memory().clear();
  const QString file = dir.file("RadioStations.ini");
  // The playlist a.pls is never created: Write only needs its path to lie in the data folder, not
  // the file to exist.
  const QList<Node> nodes{{0, "Jazz", ""}, {1, "A=B", QDir(dir.path()).filePath("a.pls")}};
  ASSERT_TRUE(RadioStationsFile::Write(file, nodes, dir.path()));
  // Only the start is compared because the path after it lies in a temporary folder with a
  // changing name.
  EXPECT_TRUE(readFileBytes(file).startsWith("[Jazz]\r\nA B="));
  // The log shows the caption as it was before the replacement, so the user can recognise the
  // station.
  EXPECT_TRUE(Log::memory().toText().contains("A=B"));
}

using Group = RadioStationsFile::Group;
using ListKind = RadioStationsFile::ListKind;

// Groups one line each, "[name]" ("[name]*" for the favourites), then their
// stations as "name=path": a failure shows the whole difference at once.
std::string shownGroups(const QList<Group>& groups) {
  QString text;
  for (const Group& group : groups) {
    // The star comes from the group's flag and not from its name, so a name that merely looks like
    // the favourites stays without one.
    text += QLatin1Char('[') + group.name + QLatin1Char(']') + (group.favourites ? "*" : "") + '\n';
    for (const auto& station : group.stations) text += station.name + '=' + station.path + '\n';
  }
  // A std::string is printed readably by the test framework when a comparison fails.
  return text.toStdString();
}

// The log lines about station lists, in the order they were written.
QStringList stationLogLines() {
  QStringList lines = Log::memory().toText().split(QLatin1Char('\n'));
  // Drops the lines of other parts of the program, so the number of lines left equals the number
  // of reports about station lists.
  lines.removeIf([](const QString& line) { return !line.contains(QStringLiteral("RadioStations: ")); });
  return lines;
}

// Paths of a given length below kData: the reader keeps a path whole up to
// the longest line it accepts.
QByteArray dataPathOf(qsizetype length) { return "/d/data/" + QByteArray(length - 8, 'p'); }
// The prefix "/d/data/" takes 8 of the characters, so 1992 times 'p' follow.
const QByteArray kPath2000 = dataPathOf(2000);
// 32768 - 5 = 32763 characters of path, and "Edge=" brings the line to exactly the cap, which is
// still accepted.
const QByteArray kPathAtLineCap = dataPathOf(32 * 1024 - 5);  // "Edge=" + path: 32768 bytes
// One character more: "Over=" is also 5 long, so the line has 32769 bytes and is skipped. Renaming
// either key changes the length of its line and spoils this boundary.
const QByteArray kPathOverLineCap = dataPathOf(32 * 1024 - 4);

struct ReadCase {
  const char* name;
  // Decides how paths are judged. A user list keeps only paths inside the data folder and the word
  // "unknown"; a shipped list keeps paths as written.
  ListKind kind;
  // Raw bytes, since some cases are not valid text in any one encoding. A literal ends at its
  // first zero byte when it becomes a QByteArray, so the cases append zero bytes as QByteArray(1,
  // '\0').
  QByteArray bytes;
  std::string expected;  // as shownGroups
  // Each skipped line in file order: its number and the end of its log line,
  // which shows the line's first 80 characters.
  QList<std::pair<int, QString>> skipped;
};

// Failures and test lists name a case, not its bytes.
void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

class RadioStationsRead : public ::testing::TestWithParam<ReadCase> {};

TEST_P(RadioStationsRead, ReadsTheStationsAndNamesEverySkippedLine) {
  const ReadCase& c = GetParam();
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("RadioStations.ini"));
  writeFileBytes(file, c.bytes);
  Log::memory().clear();
  // The data folder is the argument kData and not the folder of the file, which here is a
  // temporary one.
  EXPECT_EQ(shownGroups(RadioStationsFile::Read(file, c.kind, kData)), c.expected);
  const QStringList logged = stationLogLines();
  // Must stop the test when the counts differ, because the loop below uses the index of one list
  // in the other.
  ASSERT_EQ(logged.size(), c.skipped.size()) << logged.join(QLatin1Char('\n')).toStdString();
  for (qsizetype i = 0; i < logged.size(); ++i) {
    const auto& [number, shown] = c.skipped[i];
    SCOPED_TRACE(logged[i].toStdString());
    // Line numbers start at 1 and refer to the file itself.
    EXPECT_TRUE(logged[i].contains(QStringLiteral("line %1 of <%2>").arg(number).arg(file)));
    // The quoted text closes the log line, so a line cut too late or with a control character left
    // in it fails here.
    EXPECT_TRUE(logged[i].endsWith(shown)) << shown.toStdString();
  }
}

// Only "--- " with its blank marks the favourites: "[---Rock]" is an ordinary group.
// "/d/data/../etc/escape.pls" begins like the data folder but leads to /d/etc, so it is dropped.
// The quoted 80 characters explain the counts: "Long=" and 75 times 'a', or "Over=", "/d/data/"
// and 67 times 'p'. The bytes C2 9B are a single control character in UTF-8 and so show as one
// question mark. Blank lines and comments are passed over without a report. Blanks and tabs around
// a name or path are trimmed.
INSTANTIATE_TEST_SUITE_P(
    Lists, RadioStationsRead,
    ::testing::Values(
        ReadCase{"TheUsersFavouritesGroup",
                 ListKind::User,
                 "[--- Meine Favoriten]\r\nJazz FM=/d/data/Radiostations/Jazz/jazz.pls\r\n"
                 "[---Rock]\r\nRock One=/d/data/Radiostations/Rock/one.pls\r\n",
                 "[--- Meine Favoriten]*\nJazz FM=/d/data/Radiostations/Jazz/jazz.pls\n"
                 "[---Rock]\nRock One=/d/data/Radiostations/Rock/one.pls\n",
                 {}},
        ReadCase{"UserPlaylistsOutsideTheDataFolderAreIgnored",
                 ListKind::User,
                 "[Jazz]\r\nFar=/elsewhere/far.pls\r\nNear=/d/data/near.pls\r\nTwin=/d/data2/twin.pls\r\n"
                 "Escape=/d/data/../etc/escape.pls\r\nRelative=RadioStations/Jazz/a.pls\r\nX=unknown\r\n",
                 "[Jazz]\nNear=/d/data/near.pls\nX=unknown\n",
                 {{2, "Far=/elsewhere/far.pls"},
                  {4, "Twin=/d/data2/twin.pls"},
                  {5, "Escape=/d/data/../etc/escape.pls"},
                  {6, "Relative=RadioStations/Jazz/a.pls"}}},
        ReadCase{"ShippedPathsStayAsWritten",
                 ListKind::Shipped,
                 "[Lounge]\r\nLounge=RadioStations/Lounge/a.pls\r\nX=unknown\r\nFar=/elsewhere/far.pls\r\n"
                 "[--- Favourites]\r\nFip=RadioStations/Eclectic/fip.pls\r\n",
                 "[Lounge]\nLounge=RadioStations/Lounge/a.pls\nX=unknown\nFar=/elsewhere/far.pls\n"
                 "[--- Favourites]*\nFip=RadioStations/Eclectic/fip.pls\n",
                 {}},
        ReadCase{"JunkLinesAreSkippedAndTheRestIsRead",
                 ListKind::Shipped,
                 "Early=RadioStations/early.pls\r\n"
                 "[Jazz]\r\n"
                 "no equals sign\r\n"
                 "=RadioStations/noname.pls\r\n"
                 "Long=" +
                     QByteArray(100 * 1024, 'a') +
                     "\r\n"
                     "Bin\x01"
                     "ary=RadioStations/b.pls\r\n" +
                     "Nul=Radio" + QByteArray(1, '\0') + "Stations/n.pls\r\n" +
                     "Csi\xC2\x9B=RadioStations/c.pls\r\n"
                     "Empty=\r\n"
                     "; a comment\r\n"
                     "\r\n"
                     "Good=RadioStations/good.pls\r\n",
                 "[Jazz]\nGood=RadioStations/good.pls\n",
                 {{1, "Early=RadioStations/early.pls"},
                  {3, "no equals sign"},
                  {4, "=RadioStations/noname.pls"},
                  {5, "Long=" + QString(75, QLatin1Char('a'))},
                  {6, "Bin?ary=RadioStations/b.pls"},
                  {7, "Nul=Radio?Stations/n.pls"},
                  {8, "Csi?=RadioStations/c.pls"},
                  {9, "Empty="}}},
        ReadCase{"LongPathsStayWholeUpToTheLineCap",
                 ListKind::User,
                 "[Jazz]\r\nLong=" + kPath2000 + "\r\nEdge=" + kPathAtLineCap +
                     "\r\nOver=" + kPathOverLineCap + "\r\n",
                 "[Jazz]\nLong=" + kPath2000.toStdString() + "\nEdge=" + kPathAtLineCap.toStdString() + "\n",
                 {{4, "Over=/d/data/" + QString(67, QLatin1Char('p'))}}},
        ReadCase{"Windows1252NamesReadRight",
                 ListKind::Shipped,
                 "[Caf\xE9s]\r\nCaf\xE9 del Mar=RadioStations/Lounge/caf\xE9.pls\r\n\x80 "
                 "Radio=RadioStations/e.pls\r\n",
                 "[Cafés]\nCafé del Mar=RadioStations/Lounge/café.pls\n€ Radio=RadioStations/e.pls\n",
                 {}},
        ReadCase{"Utf8WithAByteOrderMark",
                 ListKind::Shipped,
                 "\xEF\xBB\xBF[Jazz]\r\nCaf\xC3\xA9=RadioStations/caf\xC3\xA9.pls\r\n"
                 "\xE6\x9D\xB1\xE4\xBA\xAC Jazz=RadioStations/t.pls\r\n",
                 "[Jazz]\nCafé=RadioStations/café.pls\n東京 Jazz=RadioStations/t.pls\n",
                 {}},
        // An old editor's mark in front of 8-bit text does not make it UTF-8.
        ReadCase{"AByteOrderMarkBeforeWindows1252",
                 ListKind::Shipped,
                 "\xEF\xBB\xBF[Jazz]\r\nCaf\xE9=RadioStations/c.pls\r\n",
                 "[Jazz]\nCafé=RadioStations/c.pls\n",
                 {}},
        ReadCase{"BinaryJunkLeavesAUtf8FileUtf8",
                 ListKind::Shipped,
                 "[Jazz]\r\nCaf\xC3\xA9=RadioStations/c.pls\r\n" + QByteArray(1, '\0') + "\xFF\xFE junk\r\n",
                 "[Jazz]\nCafé=RadioStations/c.pls\n",
                 {{3, " junk"}}},
        // Every line is a station and every section a group: nothing folds
        // names that differ only in case, nor two sections of one name.
        ReadCase{"LikeNamedStationsAndGroupsStayApart",
                 ListKind::User,
                 "[Jazz]\nRadio 1=/d/data/a.pls\nradio 1=/d/data/b.pls\nRadio 1=/d/data/c.pls\n"
                 "[jazz]\n  Radio 1 =\t/d/data/d.pls \n",
                 "[Jazz]\nRadio 1=/d/data/a.pls\nradio 1=/d/data/b.pls\nRadio 1=/d/data/c.pls\n"
                 "[jazz]\nRadio 1=/d/data/d.pls\n",
                 {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RadioStationsFile, AFileThatCannotBeReadGivesNoGroups) {
  QTemporaryDir dir;
  const QString missing = dir.filePath(QStringLiteral("missing.ini"));
  const QString folder = dir.filePath(QStringLiteral("folder.ini"));
  // A folder with the name of a list exists but cannot be read as a file, which differs from a
  // missing one.
  ASSERT_TRUE(QDir().mkdir(folder));
  // Sparse: the size alone refuses it, nothing is read.
  const QString huge = dir.filePath(QStringLiteral("huge.ini"));
  QFile hugeFile(huge);
  // One byte past the cap, the smallest size that must be refused.
  ASSERT_TRUE(hugeFile.open(QIODevice::WriteOnly) && hugeFile.resize(FileSizeCaps::kRadioStations + 1));
  hugeFile.close();
  // A missing list is a normal state and stays silent. A list that is there but cannot be used is
  // reported once, with its path.
  const struct {
    QString file;
    bool logged;
  } cases[] = {{missing, false}, {folder, true}, {huge, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file.toStdString());
    Log::memory().clear();
    EXPECT_TRUE(RadioStationsFile::Read(c.file, ListKind::Shipped, kData).isEmpty());
    const QStringList logged = stationLogLines();
    EXPECT_EQ(logged.size(), c.logged ? 1 : 0);
    // The count above is only expected, not asserted, so the test goes on after a mismatch and
    // first() must be kept off an empty list.
    if (c.logged && !logged.isEmpty()) {
      EXPECT_TRUE(logged.first().contains(c.file));
    }
  }
}

TEST(RadioStationsFile, WrittenFavouritesReadBack) {
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("RadioStations.ini"));
  const QString longPath = QString::fromLatin1(kPath2000);
  // Two entries differ only in case and must both survive. Rock loses its only station because
  // "/elsewhere" is outside the data folder, so its header disappears too. The path "0" is
  // dropped, while the station above it keeps Jazz in the file.
  const QList<Node> nodes{{0, "--- Meine Favoriten", ""},
                          {1, "Café", "/d/data/Radiostations/Jazz/café.pls"},
                          {1, "café", "/d/data/b.pls"},
                          {1, "東京 Jazz", "/d/data/Radiostations/Jazz/東京.pls"},
                          {0, "Rock", ""},
                          {1, "Far", "/elsewhere/far.pls"},
                          {0, "Jazz", ""},
                          {1, "Long", longPath},
                          {1, "Not yet saved", "0"}};
  writeFileBytes(file, RadioStationsFile::Text(nodes, kData));
  // Emptied after the text was made, so that only lines from reading are counted at the end.
  Log::memory().clear();
  EXPECT_EQ(shownGroups(RadioStationsFile::Read(file, ListKind::User, kData)),
            "[--- Meine Favoriten]*\nCafé=/d/data/Radiostations/Jazz/café.pls\ncafé=/d/data/b.pls\n"
            "東京 Jazz=/d/data/Radiostations/Jazz/東京.pls\n"
            "[Jazz]\nLong=" +
                kPath2000.toStdString() + "\n");
  // Whatever Text lets through must also be acceptable to Read; a rule changed on one side alone
  // shows up here.
  EXPECT_TRUE(stationLogLines().isEmpty());
}

// The list the build puts beside the program reads without a skipped line,
// and each of its stations has its playlist there with a stream to open.
TEST(RadioStationsFile, TheShippedListNamesShippedPlaylists) {
  // The macro has to be defined as a string literal when this test is compiled.
  const QString programDir = QStringLiteral(QORVANE_PROGRAM_DIR);
  Log::memory().clear();
  const QList<Group> groups = RadioStationsFile::Read(
      programDir + QStringLiteral("/configuration/RadioStations.ini"), ListKind::Shipped, kData);
  // Without this stop an empty list would pass, since the loops below would check nothing.
  ASSERT_FALSE(groups.isEmpty());
  EXPECT_TRUE(stationLogLines().isEmpty()) << stationLogLines().join(QLatin1Char('\n')).toStdString();
  for (const Group& group : groups) {
    EXPECT_FALSE(group.stations.isEmpty()) << group.name.toStdString();
    for (const auto& station : group.stations) {
      SCOPED_TRACE(station.path.toStdString());
      // Shipped paths must be relative to the program folder, as the next step joins them to it.
      EXPECT_TRUE(station.path.startsWith(QStringLiteral("RadioStations/")));
      IniDocument playlist;
      // A playlist that cannot be loaded ends the test at once, and the trace above names its
      // path.
      ASSERT_TRUE(playlist.load(programDir + QLatin1Char('/') + station.path, FileSizeCaps::kRadioStations));
      // If the key is missing the default has neither prefix, so a playlist without a first stream
      // fails the check below.
      const QString stream = playlist.readString(QStringLiteral("playlist"), QStringLiteral("File1"), {});
      EXPECT_TRUE(stream.startsWith(QStringLiteral("http://")) ||
                  stream.startsWith(QStringLiteral("https://")));
    }
  }
}

}  // namespace

// The user's station list reads alike however its lines end and whichever
// byte-order mark an editor gave it; no line of it is skipped.
TEST(RadioStationsFile, EveryLineEndAndByteOrderMarkReadsAlike) {
  // The lines carry no line ends, as each form brings its own. The characters in the third line do
  // not exist in Windows-1252, so a form decoded as 8-bit text would give a different group name.
  const QStringList lines = {QStringLiteral("[--- Meine Favoriten]"),
                             QStringLiteral("Caf\u00e9 FM=/d/data/Radiostations/Jazz/jazz.pls"),
                             QStringLiteral("[\u97f3\u697d]"), QStringLiteral("Rock One=unknown")};
  const std::string expected =
      "[--- Meine Favoriten]*\nCaf\u00e9 FM=/d/data/Radiostations/Jazz/jazz.pls\n[\u97f3\u697d]\nRock "
      "One=unknown\n";
  // Every form is compared with the same expected text, so no form may add a blank, lose a line or
  // leave a mark in the first group's name.
  for (const TextFileForm& form : TextFileForms(lines)) {
    SCOPED_TRACE(form.name.constData());
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("RadioStations.ini"));
    writeFileBytes(file, form.bytes);
    Log::memory().clear();
    EXPECT_EQ(shownGroups(RadioStationsFile::Read(file, ListKind::User, kData)), expected);
    // Catches a stray mark or line end that leaves the groups right but is taken for an extra,
    // unusable line.
    EXPECT_TRUE(stationLogLines().isEmpty()) << stationLogLines().join(QLatin1Char('\n')).toStdString();
  }
}
