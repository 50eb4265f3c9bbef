/*
 * Checks how music roots are matched to paths, stored, looked up and edited. The root list keeps
 * "All" at row 0, so the first root a test adds is row 1. Load reads the settings document that
 * ScopedSettings supplies and asks a callback to name rows stored as "Unknown". In the command
 * tests one Harness object acts as both library and dialog: a test sets the answers, runs a
 * command and then reads the recorded warnings and calls.
 */
#include "library/MusicRoots.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <vector>

#include "core/ProcessValues.h"
#include "core/TPropertyStorage.h"
#include "library/MusicRootCommands.h"
#include "library/MusicRootPos.h"
#include "platform/log/Log.h"
#include "tests/support/TestEnvironment.h"

TEST(MusicRootPos, FirstRootWhosePathPlusSlashStartsThePath) {
  // As plain text, both /d/Music and /d/Mus begin /d/Music2/c.mp3; the slash added to each root
  // rules them out and leaves index 3. The root "/" must not get a second slash, or ordinary paths
  // would not match it.
  const QStringList roots = {"/d/Music", "/d/Music/Rock", "/d/Mus", "/"};
  struct Case {
    const char* path;
    int expected;
  } cases[] = {
      {"/d/Music/a.mp3", 0},  {"/d/Music/Rock/b.mp3", 0},  // nested roots: the one listed first wins
      {"/d/Music2/c.mp3", 3},                              // not /d/Music: only "/" holds it
      {"/d/Mus/x.mp3", 2},    {"/d/music/a.mp3", 3},       // letter case counts
  };
  for (const Case& c : cases) EXPECT_EQ(GetMusicRootPos(c.path, roots), c.expected) << c.path;
  EXPECT_EQ(GetMusicRootPos("/d/Music2/c.mp3", {"/d/Music"}), -1);
  // The root folder's own path has no slash after the root's text, so it does not count as lying
  // inside.
  EXPECT_EQ(GetMusicRootPos("/d/Music", {"/d/Music"}), -1);
  // The remainder starts with a slash, and for "/" it is the whole path. An empty result tells
  // that the path lies outside the root.
  EXPECT_EQ(PathWithinRoot("/d/Music", "/d/Music/Rock/a.mp3"), "/Rock/a.mp3");
  EXPECT_EQ(PathWithinRoot("/", "/a.mp3"), "/a.mp3");
  EXPECT_EQ(PathWithinRoot("/d/Mus", "/d/Music/a.mp3"), "");
}

TEST(MusicRoots, EmptySettingsGiveOnlyAllAndSaveOneRow) {
  ScopedSettings settings;
  MusicRoots roots;
  roots.Load({}, false);
  ASSERT_EQ(roots.Count(), 1);
  EXPECT_EQ(roots.Row(0).name, "All");
  roots.Save();
  auto& doc = settings.store().Document();
  EXPECT_EQ(doc.value("MusicRoots", "Count"), "1");
  EXPECT_EQ(doc.value("MusicRoots", "Name_0"), "All");
  EXPECT_EQ(doc.value("MusicRoots", "Path_0"), "Unknown");
  EXPECT_EQ(doc.value("MusicRoots", "Checked_0"), "true");
}

TEST(MusicRoots, LoadAddsAllFirstNamesUnknownRowsAndReadsOnlyExactTrue) {
  ScopedSettings settings;
  auto& doc = settings.store().Document();
  doc.writeString("MusicRoots", "Count", "3");
  doc.writeString("MusicRoots", "Name_0", "Rock");
  doc.writeString("MusicRoots", "Path_0", "/m/rock");
  doc.writeString("MusicRoots", "Checked_0", "True");
  doc.writeString("MusicRoots", "Name_1", "Unknown");
  doc.writeString("MusicRoots", "Path_1", "/m/new");
  doc.writeString("MusicRoots", "Checked_1", "true");
  doc.writeString("MusicRoots", "Name_2", "Spotify");
  doc.writeString("MusicRoots", "Path_2", "Spotify");
  doc.writeString("MusicRoots", "Checked_2", "true");
  QStringList asked;
  MusicRoots roots;
  roots.Load(
      [&](const QString& folder) {
        asked << folder;
        // A null answer gives no name, so Load falls back to "Root" and the row number. The row
        // stored as 1 becomes row 2 once "All" is put in front, hence "Root 2".
        return QString();
      },
      true);
  ASSERT_EQ(roots.RowCaptions(), (QStringList{"All", "Rock", "Root 2", "Spotify"}));
  EXPECT_EQ(asked, QStringList{"/m/new"});
  // Row 1 is Rock, stored as row 0; its "True" with a capital T does not read as checked.
  EXPECT_FALSE(roots.Row(1).checked);
  // The asked name is written back at once, with "All" as row 0.
  EXPECT_EQ(doc.value("MusicRoots", "Count"), "4");
  EXPECT_EQ(doc.value("MusicRoots", "Name_2"), "Root 2");
  EXPECT_EQ(doc.value("MusicRoots", "Name_0"), "All");
}

TEST(MusicRoots, ADamagedRowCountReadsAtMostTheCapAndNoRowIsAskedForWhileThePlayerCloses) {
  const int cap = MusicRoots::kMostRows;
  struct Row {
    int index;
    const char* name;
    const char* path;
  };
  struct Case {
    const char* name;
    int count;
    std::vector<Row> rows;  // index -1: rows 0 to cap, named R<i>, row 0 "All"
    bool closing;
    QStringList expectedFirstCaptions;
    int expectedRows;
    QString expectedLog;
    QStringList askedFolders;
  };
  // In the first case rows 1 and 7 are the only ones stored: the gaps are dropped and "All" is put
  // in front, which makes three rows. This needs a cap above 7, or Pop would not be read. In the
  // second case rows 0 to cap are stored, so exactly the last one is skipped.
  const Case cases[] = {
      {"a huge count over two stored rows",
       100000,
       {{1, "Rock", "/m/rock"}, {7, "Pop", "/m/pop"}},
       false,
       {"All", "Rock", "Pop"},
       3,
       QStringLiteral("MusicRoots: Count=<100000> - only the first %1 rows are read, %2 skipped")
           .arg(cap)
           .arg(100000 - cap),
       {}},
      {"every row stored, one over the cap",
       cap + 1,
       {{-1, "", ""}},
       false,
       {"All", "R1", "R2"},
       cap,
       QStringLiteral("MusicRoots: Count=<%1> - only the first %2 rows are read, 1 skipped")
           .arg(cap + 1)
           .arg(cap),
       {}},
      {"closing: the rows to name keep their name, nobody is asked",
       3,
       {{0, "All", "Unknown"}, {1, "Unknown", "/m/new"}, {2, "Unknown", "/m/newer"}},
       true,
       {"All", "Unknown", "Unknown"},
       3,
       QString(),
       {}},
      {"not closing: each row to name is asked for",
       3,
       {{0, "All", "Unknown"}, {1, "Unknown", "/m/new"}, {2, "Unknown", "/m/newer"}},
       false,
       {"All", "Root 2", "Root 3"},
       3,
       QString(),
       {"/m/new", "/m/newer"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The log is shared by the cases, so a line left from an earlier one could satisfy the check
    // below.
    Log::memory().clear();
    ScopedSettings settings;
    auto& doc = settings.store().Document();
    doc.writeString("MusicRoots", "Count", QString::number(c.count));
    for (const Row& row : c.rows) {
      // Index -1 runs from 0 to cap inclusive, which is cap + 1 rows; with another index the loop
      // runs once, for that row.
      for (int i = row.index < 0 ? 0 : row.index; i <= (row.index < 0 ? cap : row.index); ++i) {
        const QString n = QString::number(i);
        doc.writeString("MusicRoots", "Name_" + n,
                        row.index >= 0 ? QString::fromLatin1(row.name)
                        : i == 0       ? "All"
                                       : "R" + n);
        doc.writeString("MusicRoots", "Path_" + n,
                        row.index >= 0 ? QString::fromLatin1(row.path) : "/m/" + n);
      }
    }
    // This flag is global, so it is set only around Load and put back afterwards; left on, it
    // would make the later cases load as if the player were closing.
    ApplicationClosing = c.closing;
    QStringList asked;
    MusicRoots roots;
    roots.Load(
        [&](const QString& folder) {
          asked << folder;
          return QString();
        },
        false);
    ApplicationClosing = false;

    EXPECT_EQ(roots.RowCaptions().mid(0, 3), c.expectedFirstCaptions);
    EXPECT_EQ(roots.Count(), c.expectedRows);
    EXPECT_EQ(asked, c.askedFolders);
    if (!c.expectedLog.isEmpty()) EXPECT_TRUE(Log::memory().toText().contains(c.expectedLog));
    // A row the file does not hold is neither read nor written back.
    if (c.count == 100000) EXPECT_FALSE(doc.hasKey("MusicRoots", "Path_2"));
    // The names nobody gave stay as stored, to be asked for at the next start.
    if (c.closing) EXPECT_EQ(doc.value("MusicRoots", "Name_2"), "Unknown");
  }
}

TEST(MusicRoots, LookupsSkipAllAndStreamingAndFilterUnchecked) {
  MusicRoots roots;
  roots.AddRow({"Rock", "/m/rock", true});
  roots.AddRow({"Pop", "/m/pop", false});
  roots.AddRow({"Spotify", "Spotify", true});
  // The argument tells whether unchecked roots are included: false leaves out Pop, true brings it
  // back in row order.
  EXPECT_EQ(roots.GetRootPaths(false), QStringList{"/m/rock"});
  EXPECT_EQ(roots.GetRootPaths(true), (QStringList{"/m/rock", "/m/pop"}));
  EXPECT_EQ(roots.GetRootNames(true), (QStringList{"Rock", "Pop"}));
  EXPECT_EQ(roots.GetRootName("/m/pop"), "Pop");
  EXPECT_EQ(roots.GetRootName("/m/other"), "Unknown");
  EXPECT_EQ(roots.GetRootName("0"), "Unknown");
}

TEST(MusicRoots, FoldersThatDifferOnlyInLetterCaseAreTwoRoots) {
  MusicRoots roots;
  roots.AddRow({"Big", "/x/Music", true});
  roots.AddRow({"Small", "/x/music", true});
  const QStringList paths = roots.GetRootPaths(true);
  const QStringList names = roots.GetRootNames(true);
  const struct {
    const char* path;
    const char* root;  // the name the path's songs are filed under
  } cases[] = {
      {"/x/Music/a.mp3", "Big"},
      {"/x/music/a.mp3", "Small"},
      {"/x/MUSIC/a.mp3", nullptr},
  };
  for (const auto& c : cases) {
    const int pos = GetMusicRootPos(QString::fromUtf8(c.path), paths);
    // A null root means that no root is expected: position -1 gives an empty string and fromUtf8
    // makes one of the null pointer, so the two compare equal.
    EXPECT_EQ(pos < 0 ? QString() : names.at(pos), QString::fromUtf8(c.root)) << c.path;
  }
  // A rebuild of one root finds its sub-library by the folder's own name.
  EXPECT_EQ(roots.GetRootName("/x/Music"), "Big");
  EXPECT_EQ(roots.GetRootName("/x/music"), "Small");
  EXPECT_EQ(roots.GetRootName("/x/MUSIC"), "Unknown");
  // Rows count "All", which GetRootPaths leaves out, so the folder at index 1 of paths is row 2
  // here.
  EXPECT_EQ(roots.RowOfFolder("/x/music"), 2);
}

namespace {
// The library and the dialog of the root commands in one: the dialog answers
// what the test sets; questions, sub-libraries, scans and clean-ups are recorded.
struct Harness : MusicRootLibrary, MusicRootDialog {
  QTemporaryDir dir;
  MusicRoots roots;
  QString chosen;
  // A null answer accepts the proposed name, while an empty but not null one reaches the command
  // as typed and is refused there.
  QString answer;
  QStringList warnings, calls;
  int scanMode = 0;
  bool streamingOn = false;
  int controlsDisabled = 0;  // disabled minus enabled
  // The harness passes itself once for each interface, so the commands call back into the
  // overrides below. Members are built in order, so roots and the answer fields exist before this
  // one.
  MusicRootCommands commands{roots, *this, *this};

  QString PickFolder() override { return chosen; }
  QString AskName(const QString&, const QString& proposal) override {
    calls << "ask:" + proposal;
    return answer.isNull() ? proposal : answer;
  }
  void Warn(const QString&, const QString& text) override { warnings << text; }
  bool StreamingSwitchOn() const override { return streamingOn; }
  void DisableControls() override { ++controlsDisabled; }
  void EnableControls() override { --controlsDisabled; }
  void CloseDialog() override {}

  int ScanMode() const override { return scanMode; }
  void AddSubLibrary(const QString& name) override { calls << "sub:" + name; }
  void FindSongs(const QString& what) override { calls << "scan:" + what; }
  void CleanUpSongs(int row, bool remove) override { calls << QString("clean:%1:%2").arg(row).arg(remove); }
  void SetSubLibrary(int) override {}
  void ShowSubLibrary(int, bool) override {}

  QString mkdir(const QString& rel) {
    QDir(dir.path()).mkpath(rel);
    return dir.filePath(rel);
  }
};
}  // namespace

TEST(MusicRootCommands, AddRefusesMissingOverlappingAndReservedAndAcceptsSiblings) {
  Harness h;
  // Rock will be the existing root, Music its parent, and Musical a sibling that merely starts
  // with the same letters as Music.
  const QString music = h.mkdir("Music");
  const QString rock = h.mkdir("Music/Rock");
  const QString musical = h.mkdir("Musical");
  h.roots.AddRow({"Rock", rock, true});
  // Music is refused although it is no root itself, because it contains Rock. Inner does not exist
  // yet, so the missing folder is reported ahead of the overlap. Existing names are compared
  // without letter case, so "rock" and "ALL" both clash.
  struct Case {
    QString folder;
    QString name;  // null: take the proposal
    QString warning;
  } cases[] = {
      {h.dir.filePath("Missing/Sub"), {}, "Directory not found! <" + h.dir.filePath("Missing/Sub") + ">"},
      {music, {}, "Path already added! See <Rock>"},
      {rock + "/Inner", {}, "Directory not found! <" + rock + "/Inner>"},
      {musical, "rock", "Root name already exists!"},
      {musical, "ALL", "Root name already exists!"},
      {musical, "Spotify", "Root name not valid!"},
      {musical, "Unknown", "Root name not valid!"},
      {musical, "0", "Root name not valid!"},
      {musical, "a;;b", "Root name not valid!"},
      {musical, "x}|{y", "Root name not valid!"},
      {musical, "", "Root name not valid!"},
  };
  for (const Case& c : cases) {
    h.warnings.clear();
    h.chosen = c.folder;
    h.answer = c.name;
    EXPECT_FALSE(h.commands.AddRootButtonClick()) << c.folder.toStdString() << " " << c.name.toStdString();
    EXPECT_EQ(h.warnings, QStringList{c.warning});
  }
  EXPECT_EQ(h.roots.Count(), 2);

  // Now that Inner exists, the same choice gets past the folder check and is refused for lying
  // inside Rock.
  QDir(rock).mkpath("Inner");
  h.chosen = rock + "/Inner";
  h.answer = QString();
  EXPECT_FALSE(h.commands.AddRootButtonClick());
  EXPECT_EQ(h.warnings.last(), "Path already added! See <Rock>");

  // The refused tries above also recorded their name questions, which would spoil the exact
  // comparison below.
  h.calls.clear();
  h.chosen = musical + "/";
  EXPECT_TRUE(h.commands.AddRootButtonClick());
  EXPECT_EQ(h.roots.Row(2).path, musical);
  // The folder was chosen with a trailing slash but is stored and scanned without it. The
  // sub-library is added before the scan starts, and the scan covers the new folder alone.
  EXPECT_EQ(h.calls, (QStringList{"ask:Musical", "sub:Musical", "scan:" + musical}));
}

TEST(MusicRootCommands, DeletedRootCanBeAddedAgainUnderANewName) {
  Harness h;
  const QString jazz = h.mkdir("Jazz");
  h.chosen = jazz;
  ASSERT_TRUE(h.commands.AddRootButtonClick());
  EXPECT_FALSE(h.commands.DeleteRootButtonClick(0));
  ASSERT_TRUE(h.commands.DeleteRootButtonClick(1));
  EXPECT_EQ(h.calls.last(), "clean:1:1");
  // With its row gone the folder no longer counts as added, so choosing it again meets no overlap.
  EXPECT_EQ(h.roots.GetRootName(jazz), "Unknown");
  h.answer = "Smooth";
  ASSERT_TRUE(h.commands.AddRootButtonClick()) << h.warnings.join(",").toStdString();
  EXPECT_EQ(h.roots.GetRootName(jazz), "Smooth");
}

TEST(MusicRootCommands, CheckingARootWhoseFolderVanishedLeavesItUnchecked) {
  Harness h;
  // This folder is never created, while the next one is. Both start unchecked, so row 2 ending up
  // checked shows that the command sets the mark itself when the folder exists.
  h.roots.AddRow({"Gone", h.dir.filePath("gone"), false});
  h.roots.AddRow({"Here", h.mkdir("here"), false});
  h.commands.RootsListViewItemChecked(1, true);
  h.commands.RootsListViewItemChecked(2, true);
  EXPECT_FALSE(h.roots.Row(1).checked);
  EXPECT_TRUE(h.roots.Row(2).checked);
}
