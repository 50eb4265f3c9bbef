// A video on the second monitor through the real window (two offscreen screens, the full-screen
// video option on): it plays on the second-monitor window's own player, its end starts the next
// queued song, and that song gives the window back to its spectrum panel.

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>

#include "core/OptionCaptions.h"
#include "core/TQuivFactory.h"
#include "mainwindow/TMainForm.h"
#include "mainwindow/TSpectrumForm.h"
#include "platform/log/Log.h"
#include "platform/video/MediaPlayerControl.h"
#include "playback/Player.h"
#include "playback/SongStart.h"
#include "playback/TSpectrumPanel.h"
#include "tests/app/LibraryWindowFixture.h"
#include "tests/platform/video/support/VideoFixtures.h"
#include "tests/support/WidgetPictures.h"

namespace {

class SecondMonitorVideoWindow : public LibraryWindowFixture {
 protected:
  // The album holds a three-second video of six colours and a song.
  void writeVideoLibrary() {
    writeLibrary({QStringLiteral("After")});
    VideoFixtures::Video video;
    video.colours = {Qt::red, Qt::green, Qt::blue, Qt::white, Qt::yellow, Qt::cyan};
    const QString clip = VideoFixtures::write(music.filePath(QStringLiteral("Zefra")), QStringLiteral("Clip.mkv"), video);
    ASSERT_FALSE(clip.isEmpty());
    paths.prepend(clip);
    QByteArray library = readFileBytes(settings.data.file("Library.db"));
    library.prepend(("Clip}|{Zefra}|{Gold}|{" + clip + "}|{Dance}|{2004}|{1}|{0}|{3}|{-1\r\n").toUtf8());
    writeFileBytes(settings.data.file("Library.db"), library);
  }
};

TEST_F(SecondMonitorVideoWindow, AVideoPlaysOnTheSecondMonitorAndItsEndStartsTheNextSong) {
  if (QGuiApplication::screens().size() < 2) GTEST_SKIP() << "needs a second monitor";
  TPropertyStorage::WriteBool(QStringLiteral("PropertyList"),
                              OptionCaption::kShowFullScreenVideoOnSecondaryMonitor + QStringLiteral("_On"), true);
  writeVideoLibrary();
  TMainForm form;
  startUp(form);
  TSpectrumForm* second = GetFactory()->GetSpectrumForm();
  const QRect monitor = QGuiApplication::screens().at(1)->geometry();
  EXPECT_TRUE(second->isVisible());
  EXPECT_EQ(second->geometry(), monitor);
  EXPECT_TRUE(Log::memory().toText().contains(QStringLiteral("SetupScreen: Setup external video form")));

  pickThroughTheLists(form, paths.at(0));
  pickThroughTheLists(form, paths.at(1));
  ASSERT_TRUE(QTest::qWaitFor([&] { return queuedPaths(form).size() == 2; }, kWaitMs));
  playAtTheTick(form, paths.at(0));
  MediaPlayerControl* player = second->Player();
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(player->URL(), paths.at(0));
  EXPECT_TRUE(player->isVisible());
  EXPECT_FALSE(second->SpectrumPanelShown());
  const QString log = Log::memory().toText();
  EXPECT_TRUE(log.contains(QStringLiteral("Playing video <") + paths.at(0))) << "started";
  EXPECT_FALSE(log.contains(QStringLiteral("has no player")));

  // The pictures change as the video plays.
  ASSERT_TRUE(QTest::qWaitFor([&] { return player->controls().currentPosition() > 0.2; }, kWaitMs));
  const QColor first = testpictures::at(testpictures::Grab(player), player->width() / 2, player->height() / 2);
  QTest::qWait(700);
  const QColor later = testpictures::at(testpictures::Grab(player), player->width() / 2, player->height() / 2);
  EXPECT_NE(first, later);

  // The tick follows the second monitor's player: its end starts the song queued after it.
  playAtTheTick(form, paths.at(1));
  EXPECT_TRUE(Log::memory().toText().contains(QStringLiteral("Video Stopped")));
  EXPECT_FALSE(player->isVisible());
  EXPECT_TRUE(second->SpectrumPanelShown());
  EXPECT_TRUE(second->SpectrumPanel()->isVisible());
  form.CleanUp();
  EXPECT_EQ(second->Player(), nullptr) << "deleted with the main window's player, before the engine";
  second->close();
  EXPECT_FALSE(second->isVisible());
  EXPECT_TRUE(Log::memory().toText().contains(QStringLiteral("SpectrumForm: FormCloseQuery")));
}

}  // namespace
