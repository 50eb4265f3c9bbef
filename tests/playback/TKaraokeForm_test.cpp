// The karaoke window on its own: its bar's buttons, keys and pitch slider reach a recording
// partner, the hide button folds the window to its bar and back, and the graphics it decodes are
// stretched onto its panel.

#include "playback/karaoke/TKaraokeForm.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "core/ProcessValues.h"
#include "playback/karaoke/CdgScreenPanel.h"
#include "playback/karaoke/KaraokePartner.h"
#include "tests/support/CdgPackets.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/WidgetPictures.h"

namespace {

class RecordingKaraokePartner : public KaraokePartner {
 public:
  void NextSong() override { ++nextSongs; }
  void Pause() override { ++pauses; }
  void SetPitch(int semitones) override { pitches << semitones; }
  void CheckLibraryFocus() override { ++focusChecks; }

  int nextSongs = 0;
  int pauses = 0;
  QList<int> pitches;
  int focusChecks = 0;
};

class KaraokeFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ApplicationClosing = false;
    form.SetPartner(&partner);
    form.setGeometry(0, 0, 600, 467);
  }
  void TearDown() override { ApplicationClosing = false; }

  template <class Widget>
  Widget* child(const char* name) {
    Widget* found = form.findChild<Widget*>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
  }
  QString write(const QString& name, const QByteArray& bytes) {
    const QString path = folder.filePath(name);
    writeFileBytes(path, bytes);
    return path;
  }

  QTemporaryDir folder;
  RecordingKaraokePartner partner;
  TKaraokeForm form;
};

TEST_F(KaraokeFormTest, TheHideButtonFoldsTheWindowToItsBarAndBackToTheExactHeight) {
  auto* hide = child<QPushButton>("KaraokeHideButton");
  EXPECT_EQ(hide->text(), QStringLiteral("Hide karaoke window"));
  form.resize(600, 483);
  hide->click();
  EXPECT_EQ(form.height(), TKaraokeForm::kTopPanelHeight);
  EXPECT_EQ(hide->text(), QStringLiteral("Show karaoke window"));
  hide->click();
  EXPECT_EQ(form.height(), 483);
  EXPECT_EQ(hide->text(), QStringLiteral("Hide karaoke window"));
}

TEST_F(KaraokeFormTest, TheButtonsAndTheCtrlKeysRunTheNextSongAndPauseCommands) {
  child<QPushButton>("KaraokeStopButton")->click();
  child<QPushButton>("KaraokePauseButton")->click();
  EXPECT_EQ(partner.nextSongs, 1);
  EXPECT_EQ(partner.pauses, 1);

  // The window and each of its controls hand Ctrl+N and Ctrl+P to the same commands.
  for (QWidget* target : {static_cast<QWidget*>(&form), static_cast<QWidget*>(child<QSlider>("pitchTrackBar")),
                          static_cast<QWidget*>(child<QPushButton>("KaraokeHideButton"))}) {
    SCOPED_TRACE(qPrintable(target->objectName()));
    const int next = partner.nextSongs, pauses = partner.pauses;
    QTest::keyClick(target, Qt::Key_N, Qt::ControlModifier);
    QTest::keyClick(target, Qt::Key_P, Qt::ControlModifier);
    QTest::keyClick(target, Qt::Key_N);  // without Ctrl: not a command
    EXPECT_EQ(partner.nextSongs, next + 1);
    EXPECT_EQ(partner.pauses, pauses + 1);
  }
}

TEST_F(KaraokeFormTest, ThePauseTextIsYellowWhilePausedAndBlackAgainAfter) {
  auto* pause = child<QPushButton>("KaraokePauseButton");
  form.ShowPaused(true);
  EXPECT_EQ(pause->palette().color(QPalette::ButtonText), QColor(Qt::yellow));
  form.ShowPaused(false);
  EXPECT_EQ(pause->palette().color(QPalette::ButtonText), QColor(Qt::black));
}

TEST_F(KaraokeFormTest, ThePitchSliderShiftsTheSongAndANewFilePutsItBackToZero) {
  auto* pitch = child<QSlider>("pitchTrackBar");
  EXPECT_EQ(pitch->minimum(), -5);
  EXPECT_EQ(pitch->maximum(), 5);
  pitch->setValue(3);
  EXPECT_EQ(partner.pitches, QList<int>{3});
  EXPECT_TRUE(form.OpenCdgFile(write(QStringLiteral("Song.cdg"), cdg::file(10))));
  EXPECT_EQ(pitch->value(), 0);
  EXPECT_EQ(partner.pitches, (QList<int>{3, 0}));
}

// The graphics beside a song may be named in capitals; the exact name the song gives is found
// through them.
TEST_F(KaraokeFormTest, TheGraphicsAreFoundWhateverTheCaseOfTheirName) {
  write(QStringLiteral("Song.CDG"), cdg::memoryPreset(4));
  EXPECT_TRUE(form.OpenCdgFile(folder.filePath(QStringLiteral("Song.cdg"))));
  form.RenderCdgUntil(0.0);
  EXPECT_EQ(form.Decoder().Screen().pixelIndex(0, 0), 4);
  EXPECT_FALSE(form.OpenCdgFile(folder.filePath(QStringLiteral("Other.cdg"))));
  EXPECT_FALSE(form.OpenError().isEmpty());
}

// The screen stretched to the output size: a tile at column 10, row 3 covers x 60..65, y 36..47
// of 300 x 216, so at twice the size it is the block from (120, 72) to (131, 95).
TEST_F(KaraokeFormTest, TheScreenIsStretchedOntoThePanelAtTheOutputSize) {
  form.show();
  form.InitCdgScreen(600, 432);
  EXPECT_EQ(form.OutputSize(), QSize(600, 432));
  const QByteArray bytes = cdg::file(30, {{0, cdg::loadColours(false, {{{0, 0, 0}, {15, 15, 0}}})},
                                          {10, cdg::tile(3, 10, 0, 1, 0x3F)}});
  ASSERT_TRUE(form.OpenCdgFile(write(QStringLiteral("Tile.cdg"), bytes)));
  form.RenderCdgUntil(0.05);  // packet 15
  EXPECT_EQ(form.PacketCount(), 16);
  const QImage shown = testpictures::Grab(child<CdgScreenPanel>("KaraokePanel"));
  EXPECT_EQ(testpictures::at(shown, 121, 73), QColor(240, 240, 0));
  EXPECT_EQ(testpictures::at(shown, 130, 94), QColor(240, 240, 0));
  EXPECT_EQ(testpictures::at(shown, 118, 73), QColor(Qt::black));
  EXPECT_EQ(testpictures::at(shown, 133, 73), QColor(Qt::black));

  // The next InitCdgScreen counts too: a window moved to another monitor fits it.
  form.InitCdgScreen(300, 216);
  const QImage smaller = testpictures::Grab(child<CdgScreenPanel>("KaraokePanel"));
  EXPECT_EQ(testpictures::at(smaller, 61, 37), QColor(240, 240, 0));
  EXPECT_EQ(testpictures::at(smaller, 121, 73), QColor(Qt::black));

  form.CloseCdgFile();
  const QImage closed = testpictures::Grab(child<CdgScreenPanel>("KaraokePanel"));
  EXPECT_EQ(testpictures::at(closed, 61, 37), QColor(Qt::black));
}

// A long catch-up lets the window's events run; the song ending meanwhile closes the file, and the
// catch-up stops there instead of decoding on into nothing.
TEST_F(KaraokeFormTest, AFileClosedDuringALongCatchUpEndsIt) {
  ASSERT_TRUE(form.OpenCdgFile(write(QStringLiteral("Long.cdg"), cdg::file(240 * 300))));
  QTimer::singleShot(0, &form, [this] { form.CloseCdgFile(); });
  form.RenderCdgUntil(240.0);
  EXPECT_FALSE(form.Decoder().IsOpen());
  EXPECT_LT(form.PacketCount(), 240 * 300);
}

TEST_F(KaraokeFormTest, HidingTheWindowGivesTheKeyboardBackToTheListsUnlessThePlayerCloses) {
  form.show();
  form.hide();
  EXPECT_EQ(partner.focusChecks, 1);
  form.show();
  ApplicationClosing = true;
  form.hide();
  EXPECT_EQ(partner.focusChecks, 1);
}

}  // namespace
