// Radio mode in the real window against a local station: a double-click on a station plays it on
// the radio screen with its title on two lines, the pause action mutes it, "Disconnect" stops it
// and the close button of the radio panel leaves radio mode.

#include <QAbstractButton>
#include <QAction>
#include <QFile>
#include <QTest>
#include <QTreeWidget>

#include "mainwindow/TMainForm.h"
#include "platform/audio/AudioLibrary.h"
#include "playback/Player.h"
#include "playback/TAudioHandler.h"
#include "tests/app/MainWindowFixture.h"
#include "tests/support/AudioFixtures.h"
#include "tests/support/TinyHttpServer.h"

namespace {

class RadioModeWindow : public MainWindowFixture {
 protected:
  void SetUp() override {
    MainWindowFixture::SetUp();
    TinyHttpServer::Resource titled;
    titled.body = fixtures::makeMp3(20);
    titled.metaInterval = 16000;
    titled.titles = {"A - B"};
    server.add("/titled.mp3", titled);
    const QString playlist = settings.data.file("Radiostations/Test/titled.pls");
    QDir().mkpath(QFileInfo(playlist).path());
    writeFileBytes(playlist, "[playlist]\r\nFile1=" + server.url("/titled.mp3").toUtf8() + "\r\n");
    writeFileBytes(settings.data.file("RadioStations.ini"), "[Test]\r\n7. Titled FM=" + playlist.toUtf8() + "\r\n");
  }
  void TearDown() override {
    MainWindowFixture::TearDown();
    AudioLibrary::setConfig(AudioLibrary::ConfigOption::NetBufferMs, 10000);
  }

  TinyHttpServer server;
};

TEST_F(RadioModeWindow, ADoubleClickPlaysTheStationThePauseMutesItAndDisconnectStopsIt) {
  TMainForm form;
  form.FormShow();
  // A short network buffer: the station starts within a moment of its first second.
  AudioLibrary::setConfig(AudioLibrary::ConfigOption::NetBufferMs, 1000);
  auto* tree = form.findChild<QTreeWidget*>(QStringLiteral("radioTreeView"));
  QWidget* panel = form.findChild<QWidget*>(QStringLiteral("radioPanel"));
  form.show();
  panel->show();
  const auto found = tree->findItems(QStringLiteral("7. Titled FM"), Qt::MatchExactly | Qt::MatchRecursive);
  ASSERT_EQ(found.size(), 1);
  tree->setCurrentItem(found.first());
  form.radioTreeViewDblClick();
  EXPECT_EQ(form.lastHint.title, QStringLiteral("Connecting to radio station..."));

  ASSERT_TRUE(QTest::qWaitFor([&] { return form.lastHint.title == QStringLiteral("Playing radio"); }, 8000));
  ASSERT_TRUE(QTest::qWaitFor([&] { return form.lastHint.text == QStringLiteral("A\nB"); }, 8000))
      << form.lastHint.text.toStdString();
  EXPECT_TRUE(Log::memory().toText().contains(QStringLiteral("Hint: Playing radio - Titled FM")));
  EXPECT_TRUE(form.Player().Engine().IsRadioPlaying());
  EXPECT_TRUE(form.Player().Start().State().songPlaying);

  QAction* pause = form.findChild<QAction*>(QStringLiteral("PauseAction"));
  form.Player().Loop().DoPause();
  EXPECT_EQ(pause->text(), QStringLiteral("Muted"));
  form.Player().Loop().DoPause();
  EXPECT_EQ(pause->text(), QStringLiteral("Mute"));

  form.Disconnect1Click();
  EXPECT_FALSE(form.Player().Engine().IsRadioPlaying());
  EXPECT_TRUE(panel->isVisible()) << "disconnecting stays in radio mode";
  EXPECT_EQ(form.lastHint.title, QStringLiteral("No radio station chosen!"));

  // The panel's close button leaves radio mode.
  form.findChild<QAbstractButton*>(QStringLiteral("radioCloseButton"))->click();
  EXPECT_FALSE(panel->isVisible());
  EXPECT_EQ(pause->text(), QStringLiteral("Pause"));
  form.close();
}

}  // namespace
