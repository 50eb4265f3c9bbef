// Every window, dialog, panel and menu of the player on real X screens of the sizes venues use:
// each opened by the program's own command must lie wholly on the screen, close by touch and show
// no text smaller than the skin's smallest list font. Each screen size runs this program again on
// an Xvfb of that size (the window system is chosen once per process); that run assembles the
// player once and goes through the table of windows.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstdio>
#include <ostream>

#include "controls/TQuivLibraryControl.h"
#include "controls/TQuivSongControl.h"
#include "core/TPropertyStorage.h"
#include "jukebox/Jukebox.h"
#include "mainwindow/TMainForm.h"
#include "mainwindow/input/WindowCommand.h"
#include "platform/ini/IniDocument.h"
#include "tests/app/ShippedSkinWindowFixture.h"
#include "tests/app/WindowCheckRows.h"
#include "tests/support/CdgPackets.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/XvfbServer.h"

namespace {

// Set in the run on an X server: the screen's name ("1024x768").
constexpr const char* kScreenVariable = "QORVANE_WINDOWCHECK_SCREEN";
// A folder the settings are carried through from one run to the next, and which way.
constexpr const char* kCarryVariable = "QORVANE_WINDOWCHECK_CARRY";
constexpr const char* kCarryModeVariable = "QORVANE_WINDOWCHECK_CARRY_MODE";
// Where pictures of the screen go, one per window (a debugging aid).
constexpr const char* kShotsVariable = "QORVANE_WINDOWCHECK_SHOTS";
// The marker of a fault line the run prints for the test that started it.
constexpr const char* kFaultMarker = "window-check fault: ";
// The marker of the run's line that names the screen and the smallest list font.
constexpr const char* kSummaryMarker = "window check on ";
// The whole run on one screen, the player's start included, on a busy machine.
constexpr int kRunMs = 180000;

struct ScreenRun {
  QSize size;
  QString carry;      // empty: a fresh data folder only
  QString carryMode;  // "write" or "read"
};

// This program again, on the X server, running the table; the fault lines it printed.
QStringList RunOnScreen(const XvfbServer& server, const ScreenRun& run, int* exitCode) {
  QProcess child;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(server.DisplayName()));
  environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
  environment.insert(QString::fromLatin1(kScreenVariable),
                     QStringLiteral("%1x%2").arg(run.size.width()).arg(run.size.height()));
  environment.insert(QString::fromLatin1(kCarryVariable), run.carry);
  environment.insert(QString::fromLatin1(kCarryModeVariable), run.carryMode);
  child.setProcessEnvironment(environment);
  child.setProcessChannelMode(QProcess::MergedChannels);
  // A folder that exists: a test before this one may have left the working folder deleted.
  child.setWorkingDirectory(QDir::tempPath());
  child.start(QCoreApplication::applicationFilePath(),
              {QStringLiteral("--gtest_filter=WindowsOnThisScreen.*")});
  const bool ended = child.waitForStarted(kRunMs) && child.waitForFinished(kRunMs);
  if (!ended) child.kill(), child.waitForFinished(10000);
  const QString output = QString::fromUtf8(child.readAll());
  *exitCode = ended && child.exitStatus() == QProcess::NormalExit ? child.exitCode() : -1;
  QStringList faults;
  for (const QString& line : output.split(QLatin1Char('\n'))) {
    if (line.startsWith(QLatin1String(kFaultMarker))) faults << line.mid(int(qstrlen(kFaultMarker)));
    if (line.startsWith(QLatin1String(kSummaryMarker))) std::printf("%s\n", qPrintable(line));
  }
  if (*exitCode != 0 && faults.isEmpty())
    faults << QStringLiteral("the run failed without a row fault:\n") + output.right(4000);
  return faults;
}

// An X server of the run's size, or why there is none.
bool NoXvfb(QString* why) {
  if (!QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty()) return false;
  *why = QStringLiteral("Xvfb is not installed: the windows cannot be checked on a real X screen");
  return true;
}

void CheckRun(const ScreenRun& run) {
  QString why;
  if (NoXvfb(&why)) GTEST_SKIP() << qPrintable(why);
  const XvfbServer server(run.size);
  if (server.DisplayName().isEmpty())
    GTEST_SKIP() << "No X server for the check: " << qPrintable(server.Failure());
  int exitCode = 0;
  const QStringList faults = RunOnScreen(server, run, &exitCode);
  for (const QString& fault : faults) ADD_FAILURE() << qPrintable(fault);
  EXPECT_EQ(exitCode, 0);
}

// A screen size, printed as its name.
struct ScreenSize {
  int width;
  int height;
  QString Name() const { return QStringLiteral("%1x%2").arg(width).arg(height); }
  friend void PrintTo(const ScreenSize& size, std::ostream* out) { *out << qPrintable(size.Name()); }
};

class WindowCheck : public ::testing::TestWithParam<ScreenSize> {};

TEST_P(WindowCheck, EveryWindowLiesOnTheScreenClosesByTouchAndReads) {
  CheckRun({QSize(GetParam().width, GetParam().height), {}, {}});
}

INSTANTIATE_TEST_SUITE_P(ScreenSizes, WindowCheck,
                         ::testing::Values(ScreenSize{1024, 768}, ScreenSize{1280, 800},
                                           ScreenSize{1920, 1080}),
                         [](const ::testing::TestParamInfo<ScreenSize>& info) {
                           return info.param.Name().toStdString();
                         });

// A venue that set its windows up on a full-HD screen, then moved the player to a small one.
TEST(WindowCheckRestored, WindowsPlacedOnAFullHdScreenComeBackOnASmallOne) {
  QString why;
  if (NoXvfb(&why)) GTEST_SKIP() << qPrintable(why);
  QTemporaryDir carry;
  ASSERT_TRUE(carry.isValid());
  {
    const XvfbServer server(QSize(1920, 1080));
    if (server.DisplayName().isEmpty())
      GTEST_SKIP() << "No X server for the check: " << qPrintable(server.Failure());
    int exitCode = 0;
    const QStringList faults =
        RunOnScreen(server, {QSize(1920, 1080), carry.path(), QStringLiteral("write")}, &exitCode);
    ASSERT_TRUE(QFileInfo::exists(carry.filePath(QStringLiteral("TheQorvane.ini"))))
        << "the full-HD run left no settings (exit " << exitCode
        << "): " << qPrintable(faults.join(QLatin1Char('\n')));
  }
  CheckRun({QSize(1024, 768), carry.path(), QStringLiteral("read")});
}

// The run on one X server: one player, every row of the table.
class WindowsOnThisScreen : public ShippedSkinWindowFixture {};

// What the earlier run stored goes into this run's settings, except the music roots of its library.
void TakeCarriedSettings(const QString& path) {
  IniDocument carried;
  ASSERT_TRUE(carried.load(path, 1 << 20)) << qPrintable(carried.loadRefusal());
  IniDocument& settings = TPropertyStorage::Instance()->Document();
  for (const QString& section : carried.sections()) {
    if (section.compare(QStringLiteral("MusicRoots"), Qt::CaseInsensitive) == 0) continue;
    for (const QString& key : carried.keys(section)) {
      // The news panel shows again, so it is checked in this run too.
      if (key.compare(QStringLiteral("InfoVersion"), Qt::CaseInsensitive) == 0) continue;
      settings.writeString(section, key, carried.value(section, key).value_or(QString()));
    }
  }
}

TEST_F(WindowsOnThisScreen, EveryRowOfTheTable) {
  const QString screenName = qEnvironmentVariable(kScreenVariable);
  if (screenName.isEmpty()) GTEST_SKIP() << "run by WindowCheck.* on an X server of its own";
  writeLibrary({QStringLiteral("Alive"), QStringLiteral("Bright"), QStringLiteral("Calm")});
  // The shipped station list fills the radio panel's tree.
  QDir().mkpath(folders.app(QStringLiteral("configuration")));
  ASSERT_TRUE(QFile::copy(QFileInfo(QStringLiteral(QORVANE_BINARY)).absolutePath() +
                              QStringLiteral("/configuration/RadioStations.ini"),
                          folders.app(QStringLiteral("configuration/RadioStations.ini"))));
  // The cover window shows the shipped picture of an album without a cover.
  ASSERT_TRUE(QFile::copy(
      QFileInfo(QStringLiteral(QORVANE_BINARY)).absolutePath() + QStringLiteral("/no-cover-art-300x300.png"),
      folders.app(QStringLiteral("no-cover-art-300x300.png"))));
  // The ripper's drive is a small disc image; the web sites are a closed port.
  writeFileBytes(
      music.filePath(QStringLiteral("Zefra/Calm.cdg")),
      cdg::file(5 * cdg::kPacketsPerSecond, {{0, cdg::loadColours(false, {{{0, 0, 0}, {15, 15, 0}}})}}));
  const QString cue = music.filePath(QStringLiteral("disc.cue"));
  writeFileBytes(music.filePath(QStringLiteral("disc.bin")), QByteArray(2352 * 75 * 4, '\0'));
  writeFileBytes(cue, "FILE \"disc.bin\" BINARY\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n");
  ScopedEnvironmentValue images("QORVANE_CD_IMAGES");
  images.Set(QFile::encodeName(cue).constData());
  ScopedEnvironmentValue freedb("QORVANE_FREEDB_SERVER");
  freedb.Set("127.0.0.1:1");
  ScopedEnvironmentValue covers("QORVANE_COVER_SITE");
  covers.Set("http://127.0.0.1:1");
  ScopedEnvironmentValue updates("QORVANE_UPDATE_SITE");
  updates.Set("http://127.0.0.1:1");
  ScopedEnvironmentValue power("QORVANE_POWER");
  power.Set("record");
  const QString carry = qEnvironmentVariable(kCarryVariable);
  const QString carryMode = qEnvironmentVariable(kCarryModeVariable);
  const QString carried = QDir(carry).filePath(QStringLiteral("TheQorvane.ini"));
  if (carryMode == QStringLiteral("read")) TakeCarriedSettings(carried);

  // The lists' right-click menus are rows of the table too.
  for (const QString& option : {OptionCaption::kShowRightClickMenu, OptionCaption::kEnableDeselectAllMenu})
    TPropertyStorage::WriteBool(QStringLiteral("PropertyList"), option + QStringLiteral("_On"), true);
  Jukebox jukebox;
  TMainForm form(jukebox);
  showAndStart(form);
  // The song the song commands act on.
  const TSongPtr song = form.libraryControl()->Tree().GetSong(paths.first());
  ASSERT_TRUE(song);
  form.libraryControl()->Tree().SelectSong(song);
  form.songControl()->MarkSong(song);

  WindowCheckRun run;
  run.minTextPixels = SmallestListFontPixels(form);
  run.leaveInCorner = carryMode == QStringLiteral("write");
  const QString shots = qEnvironmentVariable(kShotsVariable);
  // The run named in its faults and pictures: the screen, and where its window places came from.
  const QString runName = screenName + (carryMode == QStringLiteral("read")    ? QStringLiteral("-restored")
                                        : carryMode == QStringLiteral("write") ? QStringLiteral("-placing")
                                                                               : QString());
  std::printf("%s%s: smallest list font %d px\n", kSummaryMarker, qPrintable(runName), run.minTextPixels);
  // The karaoke window comes up as a song with graphics beside it starts.
  std::vector<WindowCheckRow> rows = WindowCheckRows();
  rows.push_back({"karaoke",
                  [this](TMainForm& player) {
                    pickThroughTheLists(player, paths.last());
                    playAtTheTick(player, paths.last());
                  },
                  nullptr, [](TMainForm& player) { player.RunWindowCommand(WindowCommand::ResetPlaylist); },
                  // Its "Next song" ends the song, and the window goes with it.
                  QStringLiteral("KaraokeForm"), QStringLiteral("KaraokeStopButton")});
  for (const WindowCheckRow& row : rows) {
    SCOPED_TRACE(row.name);
    if (!shots.isEmpty())
      run.shotPath = QDir(shots).filePath(
          runName + QLatin1Char('-') +
          QString::fromLatin1(row.name).replace(QLatin1Char(' '), QLatin1Char('-')) + QStringLiteral(".png"));
    for (const QString& fault : CheckWindowRow(form, row, run)) {
      ADD_FAILURE() << qPrintable(fault);
      std::printf("%s%s %s: %s\n", kFaultMarker, qPrintable(runName), row.name, qPrintable(fault));
    }
    std::fflush(stdout);
  }
  form.CleanUp();
  if (carryMode == QStringLiteral("write")) {
    QFile::remove(carried);
    ASSERT_TRUE(TPropertyStorage::Instance()->Document().save(carried));
  }
}

}  // namespace
