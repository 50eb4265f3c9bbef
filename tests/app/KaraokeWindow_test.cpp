// A karaoke song in the real window on the "No sound" device, ticks stepped by hand: the song
// start shows the karaoke window over the main monitor, the display tick draws the graphics up to
// the song's position, the window's keys pause and skip, its pitch slider reaches the engine, and
// the next song closes the graphics and parks the window.

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>
#include <QSlider>

#include "core/OptionCaptions.h"
#include "core/OptionFlags.h"
#include "core/TQuivFactory.h"
#include "mainwindow/TMainForm.h"
#include "mainwindow/WindowParking.h"
#include "platform/log/Log.h"
#include "playback/Player.h"
#include "playback/SongStart.h"
#include "playback/TAudioHandler.h"
#include "playback/karaoke/CdgScreenPanel.h"
#include "playback/karaoke/TKaraokeForm.h"
#include "tests/app/LibraryWindowFixture.h"
#include "tests/support/CdgPackets.h"
#include "tests/support/WidgetPictures.h"

namespace {

class KaraokeWindow : public LibraryWindowFixture {
 protected:
  // "Sing" is six seconds with graphics named in capitals beside it: colour 1 yellow from the
  // start, and at packet 600 (2.0 s) a tile at row 3, column 10.
  void writeKaraokeLibrary() {
    writeLibrary({QStringLiteral("Sing"), QStringLiteral("After")});
    writeFileBytes(paths.at(0), fixtures::makeMp3(6));
    writeFileBytes(music.filePath(QStringLiteral("Zefra/Sing.CDG")),
                   cdg::file(6 * cdg::kPacketsPerSecond, {{0, cdg::loadColours(false, {{{0, 0, 0}, {15, 15, 0}}})},
                                                          {600, cdg::tile(3, 10, 0, 1, 0x3F)}}));
  }
  static void ctrlKey(QWidget* target, int key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::ControlModifier);
    QCoreApplication::sendEvent(target, &press);
  }
  // Where the tile's middle lands on the panel once the screen is stretched to the output size.
  static QPoint tileMiddle(QSize output) {
    return {(10 * 6 + 3) * output.width() / 300, (3 * 12 + 6) * output.height() / 216};
  }
};

TEST_F(KaraokeWindow, TheGraphicsFollowTheSongAndTheNextSongParksThem) {
  writeKaraokeLibrary();
  // On but disabled (a single monitor): the karaoke window stays on the main one.
  OptionFlags::setProperty(OptionCaption::kShowKaraokeWindowOnSecondaryMonitor, true, false);
  TMainForm form;
  startUp(form);
  form.spectrumTimer()->stop();  // the display tick is stepped by hand
  TKaraokeForm* karaoke = GetFactory()->GetKaraokeForm();
  ASSERT_TRUE(WindowParking::IsParked(karaoke));

  pickThroughTheLists(form, paths.at(0));
  playAtTheTick(form, paths.at(0));
  EXPECT_FALSE(WindowParking::IsParked(karaoke));
  EXPECT_TRUE(karaoke->isVisible());
  const QRect monitor = form.screen()->geometry();
  EXPECT_EQ(karaoke->geometry(), monitor);
  EXPECT_EQ(karaoke->OutputSize(), QSize(monitor.width(), monitor.height() - 20));
  EXPECT_TRUE(karaoke->Decoder().IsOpen());

  TAudioHandler& engine = form.Player().Engine();
  ASSERT_TRUE(QTest::qWaitFor([&] { return engine.GetPositionSeconds() >= 2.05; }, kWaitMs));
  Log::memory().clear();
  form.spectrumTimerTimer();
  EXPECT_TRUE(Log::memory().toText().contains(QStringLiteral("Playing karaoke")));
  EXPECT_GE(karaoke->PacketCount(), 601);
  auto* panel = karaoke->findChild<CdgScreenPanel*>(QStringLiteral("KaraokePanel"));
  const QPoint middle = tileMiddle(karaoke->OutputSize());
  EXPECT_EQ(testpictures::at(testpictures::Grab(panel), middle.x(), middle.y()), QColor(240, 240, 0));

  // The slider shifts the song's pitch.
  karaoke->findChild<QSlider*>(QStringLiteral("pitchTrackBar"))->setValue(3);
  EXPECT_EQ(engine.GetPitch(), 3.0f);

  // Ctrl+P on the karaoke window pauses the song and turns its pause text yellow; again resumes.
  auto* pause = karaoke->findChild<QPushButton*>(QStringLiteral("KaraokePauseButton"));
  ctrlKey(karaoke, Qt::Key_P);
  EXPECT_TRUE(engine.IsPaused());
  EXPECT_EQ(pause->palette().color(QPalette::ButtonText), QColor(Qt::yellow));
  ctrlKey(karaoke, Qt::Key_P);
  EXPECT_FALSE(engine.IsPaused());
  EXPECT_EQ(pause->palette().color(QPalette::ButtonText), QColor(Qt::black));

  // Ctrl+N ends the song: the graphics close, the screen is cleared and the window is parked;
  // the next tick plays the song queued after it.
  pickThroughTheLists(form, paths.at(1));
  ASSERT_TRUE(QTest::qWaitFor([&] { return queuedPaths(form) == QStringList{paths.at(1)}; }, kWaitMs));
  ctrlKey(karaoke, Qt::Key_N);
  EXPECT_FALSE(karaoke->Decoder().IsOpen());
  EXPECT_TRUE(WindowParking::IsParked(karaoke));
  EXPECT_EQ(karaoke->Decoder().Screen().pixelIndex(middle.x() * 300 / karaoke->OutputSize().width(), 42), 0);
  playAtTheTick(form, paths.at(1));
  EXPECT_TRUE(WindowParking::IsParked(karaoke));
  Log::memory().clear();
  form.spectrumTimerTimer();
  EXPECT_FALSE(Log::memory().toText().contains(QStringLiteral("Playing karaoke")));
  form.CleanUp();
}

}  // namespace
