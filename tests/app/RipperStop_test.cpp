// The entry routine run inside the test process with the CD ripper opened as a user opens it, on
// a disc image whose data file is a pipe: the window opens and lists the image as refused, and
// SIGTERM, while the window still waits for a freedb server that never answers, then closes the
// player cleanly and at once.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QTimer>
#include <QUrl>
#include <csignal>

#include "app/TQorvaneApplication.h"
#include "app/WinMain.h"
#include "core/LibraryScanMode.h"
#include "core/ProcessValues.h"
#include "mainwindow/TMainForm.h"
#include "network/ripper/TRipperForm.h"
#include "platform/log/Log.h"
#include "tests/app/PlayerFolders.h"
#include "tests/support/PipeRelease.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/TinyHttpServer.h"

namespace {

// The longest the run may take from start to exit; blocked on the pipe, it never ends.
constexpr int kRunMs = 20000;
// The longest from the signal to the exit: well inside the freedb request's own deadline.
constexpr int kStopMs = 5000;

}  // namespace

TEST(RipperStop, SigtermWhileTheRipperListsAPipeImageExitsCleanlyAtOnce) {
  ScopedProcessValues processValues;
  ApplicationClosing = false;
  FirstRun = false;
  Log::memory().clear();
  PlayerFolders folders;
  folders.exportToEnvironment();
  const QString music = folders.root() + QStringLiteral("/music");
  QDir().mkpath(music);
  writeText(folders.data(QStringLiteral("TheQorvane.ini")),
            kUtf8Bom +
                "[FirstTimeEver]\r\nFirstTime=false\r\n[MusicRoots]\r\nCount=2\r\nName_0=All\r\nName_1="
                "Music\r\nPath_1=" +
                music.toUtf8() + "\r\n");
  const QString cue = folders.root() + QStringLiteral("/disc/d.cue");
  writeText(cue, "FILE \"d.bin\" BINARY\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n");
  ASSERT_EQ(::mkfifo(QFile::encodeName(folders.root() + QStringLiteral("/disc/d.bin")).constData(), 0600), 0);
  ScopedEnvironmentValue images("QORVANE_CD_IMAGES");
  images.Set(QFile::encodeName(cue).constData());
  // A freedb server that never answers: the stop must not wait for it either.
  TinyHttpServer freedb;
  TinyHttpServer::Resource silent;
  silent.neverAnswer = true;
  freedb.add("/~cddb/cddb.cgi", silent);
  ScopedEnvironmentValue server("QORVANE_FREEDB_SERVER");
  server.Set(QUrl(freedb.url("/")).authority().toUtf8().constData());
  PipeRelease release({folders.root() + QStringLiteral("/disc/d.bin")}, kRunMs);

  // The ripper is opened from the main window's command, as its icon does, once the player is up
  // and no scan runs; when it shows, the signal comes through the handler the program installs.
  QStringList driveRows;
  bool opening = false;
  QElapsedTimer sinceSignal;
  QTimer poll;
  poll.setInterval(20);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (sinceSignal.isValid()) return;
    TRipperForm* ripper = nullptr;
    TMainForm* form = nullptr;
    for (QWidget* window : QApplication::topLevelWidgets()) {
      if (auto* shown = qobject_cast<TRipperForm*>(window); shown && shown->isVisible()) ripper = shown;
      if (auto* main = qobject_cast<TMainForm*>(window)) form = main;
    }
    // Showing, the window waits for the freedb server's mirror list.
    if (ripper) {
      auto* drives = ripper->findChild<QComboBox*>(QStringLiteral("drivesComboBox"));
      for (int row = 0; row < drives->count(); ++row) driveRows << drives->itemText(row);
      sinceSignal.start();
      std::raise(SIGTERM);
      return;
    }
    if (opening || ApplicationClosing || !form || !form->isVisible() || LibraryScanMode != 0) return;
    opening = true;
    QTimer::singleShot(0, form, [form, &opening] {
      form->ripCDButtonClick();
      opening = false;
    });
  });
  poll.start();

  QElapsedTimer run;
  run.start();
  const int exitCode = WinMain(*static_cast<TQorvaneApplication*>(qApp), {});
  poll.stop();

  EXPECT_EQ(exitCode, 0);
  EXPECT_LT(run.elapsed(), kRunMs);
  ASSERT_TRUE(sinceSignal.isValid()) << "the ripper never showed";
  EXPECT_LT(sinceSignal.elapsed(), kStopMs);
  EXPECT_FALSE(release.fired()) << "the player opened the pipe";
  EXPECT_TRUE(driveRows.contains(cue + QStringLiteral(" (refused: data file <d.bin>: a pipe)")))
      << qPrintable(driveRows.join(QLatin1Char('\n')));
  const QString log = Log::memory().toText();
  EXPECT_TRUE(log.contains(QStringLiteral("Application: Signal <15> received - closing")));
  EXPECT_TRUE(log.contains(QStringLiteral("Ripper->GetSites: Error <The player is closing>")));
  EXPECT_TRUE(log.contains(QStringLiteral("ShowMessageDialog: Closing dialog <RipperForm>")));
  EXPECT_EQ(log.count(QStringLiteral("CleanUp called")), 1);
  EXPECT_TRUE(log.contains(QStringLiteral("Application: Done")));
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}
