// The cover windows through the real window, with one monitor and (in the
// "TwoScreens:" pass) with a 1280 x 1024 monitor to its right: the album
// opened in the song list shows its cover, a starting song's cover shows in
// the now-playing window, and every parking leaves the windows parked.

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>

#include "controls/TImagePanel.h"
#include "core/OptionCaptions.h"
#include "core/OptionFlags.h"
#include "core/TQuivFactory.h"
#include "mainwindow/TCoverForm.h"
#include "mainwindow/TCoverPlayingForm.h"
#include "mainwindow/WindowParking.h"
#include "playback/karaoke/TKaraokeForm.h"
#include "playback/Player.h"
#include "playback/PlayerWindow.h"
#include "playback/SongStart.h"
#include "tests/app/LibraryWindowFixture.h"
#include "tests/support/SkinFixtures.h"

namespace {

const QColor kCoverColour(20, 160, 90);

class CoverWindowsWindow : public LibraryWindowFixture {
 protected:
  // The album's songs, with a folder picture beside them, and a skin that
  // leaves every place at the layout's default.
  void writeAlbumWithCover() {
    ASSERT_TRUE(writeZip(folders.app(QStringLiteral("skins/Plain.zip")),
                         {{QStringLiteral("positions.ini"), positionsIni(5000), {}},
                          {QStringLiteral("BackGround.png"), solidPicture(Qt::black), {}}}));
    TPropertyStorage::WriteString(QStringLiteral("TMainForm"), QStringLiteral("Skin"), QStringLiteral("Plain.zip"));
    TPropertyStorage::WriteInteger(QStringLiteral("TMainForm"), QStringLiteral("InfoVersion"), 1);
    writeLibrary({QStringLiteral("Alive"), QStringLiteral("Bright")});
    writeFileBytes(music.filePath(QStringLiteral("Zefra/folder.jpg")),
                   solidPicture(kCoverColour, "JPG", QSize(600, 600)));
  }
  static bool twoMonitors() { return QGuiApplication::screens().size() > 1; }
  // The browse cover or the playing cover goes to the second monitor: the
  // settings let only one of them have it.
  static void setCoverOptions(bool browseOnSecondary, bool playingOnSecondary) {
    OptionFlags::setProperty(OptionCaption::kShowCoverImages, true);
    OptionFlags::setProperty(OptionCaption::kShowCoverImagesOnSecondaryMonitor, browseOnSecondary);
    OptionFlags::setProperty(OptionCaption::kShowPlayingCoverOnSecondaryMonitor, playingOnSecondary);
  }
  static QColor centreOf(const TImagePanel* panel) {
    const QImage picture = panel->Picture();
    return picture.isNull() ? QColor() : picture.pixelColor(picture.width() / 2, picture.height() / 2);
  }
  static bool near(const QColor& a, const QColor& b) {
    return std::abs(a.red() - b.red()) < 12 && std::abs(a.green() - b.green()) < 12 &&
           std::abs(a.blue() - b.blue()) < 12;
  }
};

TEST_F(CoverWindowsWindow, TheOpenedAlbumShowsItsCoverAtTheSkinsPlaceOrOnTheSecondMonitor) {
  writeAlbumWithCover();
  TMainForm form;
  form.ShowMainWindow();
  startUp(form);
  TCoverForm* browse = GetFactory()->GetCoverForm();
  EXPECT_TRUE(WindowParking::IsParked(browse)) << "parked from the start";
  for (bool onSecondary : {false, true}) {
    SCOPED_TRACE(onSecondary);
    setCoverOptions(onSecondary, false);
    WindowParking::Park(browse);
    browse->CoverImage()->SetPicture(QImage());
    pickThroughTheLists(form, paths.at(0));
    ASSERT_FALSE(WindowParking::IsParked(browse));
    EXPECT_TRUE(browse->isVisible());
    EXPECT_TRUE(near(centreOf(browse->CoverImage()), kCoverColour));
    if (onSecondary && twoMonitors()) {
      EXPECT_EQ(browse->geometry(), QRect(2080, 32, 960, 960));
    } else {
      // The skin's large cover rectangle of the full-screen window.
      EXPECT_EQ(browse->geometry(), QRect(735, 649, 450, 337));
    }
  }
  form.CleanUp();
  EXPECT_TRUE(WindowParking::IsParked(browse)) << "the close parks it";
}

TEST_F(CoverWindowsWindow, AStartingSongsCoverShowsInTheNowPlayingWindowOnTheSecondMonitor) {
  writeAlbumWithCover();
  TMainForm form;
  form.ShowMainWindow();
  startUp(form);
  setCoverOptions(false, true);
  TCoverPlayingForm* nowPlaying = GetFactory()->GetCoverPlayingForm();
  ASSERT_TRUE(nowPlaying->CoverImageSmall()->Picture().isNull());
  pickThroughTheLists(form, paths.at(1));
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        form.secondTimerTimer();
        form.DisableSecondTimer();
        return form.Player().Start().CurrentSong() != nullptr;
      },
      kWaitMs))
      << "the pick plays";
  if (twoMonitors()) {
    EXPECT_FALSE(WindowParking::IsParked(nowPlaying));
    EXPECT_EQ(nowPlaying->geometry(), QRect(2080, 32, 960, 960));
    EXPECT_TRUE(near(centreOf(nowPlaying->CoverImageSmall()), kCoverColour));
  } else {
    // The option counts only where a second monitor exists.
    EXPECT_TRUE(WindowParking::IsParked(nowPlaying));
  }
  form.CleanUp();
}

TEST_F(CoverWindowsWindow, TheRadioPanelParksTheBrowseCover) {
  writeAlbumWithCover();
  TMainForm form;
  form.ShowMainWindow();
  startUp(form);
  setCoverOptions(false, false);
  TCoverForm* browse = GetFactory()->GetCoverForm();
  pickThroughTheLists(form, paths.at(0));
  ASSERT_FALSE(WindowParking::IsParked(browse));
  form.findChild<QWidget*>(QStringLiteral("radioPanel"))->show();
  form.QuivSongControlItemChanged();
  EXPECT_TRUE(WindowParking::IsParked(browse));
  EXPECT_FALSE(browse->isVisible());
  form.CleanUp();
}

// The karaoke window leaves the park through the same helper, so its next
// park is not skipped.
TEST_F(CoverWindowsWindow, TheKaraokeWindowComesOutOfTheParkAndGoesBackIntoIt) {
  writeAlbumWithCover();
  writeFileBytes(music.filePath(QStringLiteral("Zefra/Alive.cdg")), QByteArray(24 * 300, '\0'));
  TMainForm form;
  form.ShowMainWindow();
  startUp(form);
  QWidget* karaoke = GetFactory()->GetKaraokeForm();
  ASSERT_TRUE(WindowParking::IsParked(karaoke));
  const TSongPtr song = form.libraryControl()->Tree().GetSong(paths.at(0));
  ASSERT_TRUE(song);
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    form.Player().Window().ShowKaraokeWindow(song);
    EXPECT_FALSE(WindowParking::IsParked(karaoke));
    EXPECT_TRUE(karaoke->isVisible());
    EXPECT_EQ(karaoke->geometry(), form.screen()->geometry());
    form.Player().Window().ParkKaraoke();
    EXPECT_TRUE(WindowParking::IsParked(karaoke));
    EXPECT_FALSE(karaoke->isVisible());
  }
  form.CleanUp();
}

}  // namespace
