// Which cover goes where: the browse and now-playing windows on the second
// monitor, in the main window or parked, by the cover options, the song's
// kind and what else holds the second monitor.

#include "mainwindow/covers/CoverDisplay.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <memory>

#include "core/OptionCaptions.h"
#include "core/OptionFlags.h"
#include "core/TOptionListModel.h"
#include "mainwindow/covers/CoverDisplayTargets.h"
#include "settings/OptionEffects.h"

namespace {

// Differs from both the centred square and the parked place, so a comparison tells the three
// outcomes apart.
const QRect kMainWindowCover(735, 649, 450, 337);

// Answers questions from plain fields and keeps the last picture and place for each window. The
// arrays are indexed by the value of CoverWindowKind, so its two values have to stay 0 and 1.
class RecordingCoverTargets : public CoverDisplayTargets {
 public:
  bool MainWindowVisible() const override { return mainVisible; }
  // A null song or one titled "Bare" has no cover; the null image stands for that.
  QImage CoverOf(const TSongPtr& song) override { return song && song->GetTitle() != "Bare" ? cover : QImage(); }
  void ShowPicture(CoverWindowKind window, const QImage& picture) override { shown[int(window)] = picture; }
  bool PlayingVideo() const override { return playingVideo; }
  bool RadioPanelVisible() const override { return radioVisible; }
  std::optional<QRect> SecondaryMonitor() const override { return secondary; }
  QRect LargeCoverOnScreen() const override { return kMainWindowCover; }
  void Place(CoverWindowKind window, const QRect& place) override { places[int(window)] = place; }
  // Parking is recorded in the same field as placing, as an empty rectangle at x -6000, so one
  // comparison covers both.
  void Park(CoverWindowKind window) override { places[int(window)] = QRect(-6000, 0, 0, 0); }

  bool mainVisible = true;
  bool playingVideo = false;
  bool radioVisible = false;
  std::optional<QRect> secondary;
  QImage cover;
  QImage shown[2];
  // Empty until Place or Park is called, which tells a window that was left alone from one that
  // was parked.
  std::optional<QRect> places[2];
};

// Bare is an audio song whose title makes the fake return no cover.
enum class Kind { Audio, Karaoke, Video, Bare };

// The defaults show covers in the main window, with every second-monitor option off; a case
// switches on only what it needs.
struct Options {
  bool covers = true;
  bool coversOnSecondary = false;
  bool playingOnSecondary = false;
  bool videoOnSecondary = false;
  bool karaokeOnSecondary = false;
  // The second-monitor options are switched off where there is one monitor.
  bool secondaryEnabled = true;
};

// Options are set through OptionFlags and the outcome is read from targets. The display is built
// from targets, so targets has to be declared first.
class CoverDisplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    options_ = std::make_unique<TOptionListModel>(QStringList{
        OptionCaption::kShowCoverImages, OptionCaption::kShowCoverImagesOnSecondaryMonitor,
        OptionCaption::kShowPlayingCoverOnSecondaryMonitor, OptionCaption::kShowFullScreenVideoOnSecondaryMonitor,
        OptionCaption::kShowKaraokeWindowOnSecondaryMonitor});
    // The identity translation keeps each row's text equal to its caption.
    options_->TranslateRows([](const QString& text) { return text; });
    targets.cover = QImage(60, 60, QImage::Format_RGB32);
    targets.cover.fill(Qt::green);
  }
  void TearDown() override { options_.reset(); }

  // Writes all five options each time, so nothing from an earlier case stays behind. Only the four
  // second-monitor options follow secondaryEnabled; the cover option itself stays enabled.
  void set(const Options& o) {
    OptionFlags::setProperty(OptionCaption::kShowCoverImages, o.covers, true);
    OptionFlags::setProperty(OptionCaption::kShowCoverImagesOnSecondaryMonitor, o.coversOnSecondary,
                             o.secondaryEnabled);
    OptionFlags::setProperty(OptionCaption::kShowPlayingCoverOnSecondaryMonitor, o.playingOnSecondary,
                             o.secondaryEnabled);
    OptionFlags::setProperty(OptionCaption::kShowFullScreenVideoOnSecondaryMonitor, o.videoOnSecondary,
                             o.secondaryEnabled);
    OptionFlags::setProperty(OptionCaption::kShowKaraokeWindowOnSecondaryMonitor, o.karaokeOnSecondary,
                             o.secondaryEnabled);
  }

  // A song of that kind; a karaoke song has its graphics file beside it.
  TSongPtr song(Kind kind) {
    // The folder is shared by all songs of a test, so karaoke songs get a base name of their own.
    // With a common name, the graphics file of one case would lie beside the plain MP3 of a later
    // one and make it a karaoke song too.
    const QString base = folder_.filePath(QStringLiteral("song"));
    QString path = base + (kind == Kind::Video ? QStringLiteral(".mkv") : QStringLiteral(".mp3"));
    if (kind == Kind::Karaoke) {
      path = folder_.filePath(QStringLiteral("karaoke.mp3"));
      QFile graphics(folder_.filePath(QStringLiteral("karaoke.cdg")));
      // Opening for writing is enough to create the file; it stays empty.
      EXPECT_TRUE(graphics.open(QIODevice::WriteOnly));
    }
    const QString title = kind == Kind::Bare ? QStringLiteral("Bare") : QStringLiteral("Song");
    return std::make_shared<TSong>(title, QStringLiteral("Artist"), QString(), path, QString(), QString(), QString(),
                                   QStringLiteral("Pop"), 2, 3);
  }

  RecordingCoverTargets targets;
  CoverDisplay display{targets};

 private:
  std::unique_ptr<TOptionListModel> options_;
  QTemporaryDir folder_;
};

// The side is the largest multiple of 240 that fits the shorter side of the monitor. For 1280x1024
// at x 1920 that is 4 * 240 = 960, placed at 1920 + (1280 - 960) / 2 = 2080 and (1024 - 960) / 2 =
// 32. A monitor smaller than 240 gives an empty square at its centre, and a negative origin is
// carried through.
TEST_F(CoverDisplayTest, TheSquareOnTheSecondMonitorGrowsInStepsOf240AndIsCentred) {
  const struct {
    QRect monitor;
    QRect square;
  } cases[] = {
      {QRect(1920, 0, 1280, 1024), QRect(2080, 32, 960, 960)},
      {QRect(1920, 0, 1920, 1080), QRect(2400, 60, 960, 960)},
      {QRect(-800, 100, 800, 600), QRect(-640, 160, 480, 480)},
      {QRect(0, 0, 200, 200), QRect(100, 100, 0, 0)},
  };
  for (const auto& c : cases) EXPECT_EQ(OptionEffects::CoverPlayingRect(c.monitor), c.square) << c.monitor.width();
}

TEST_F(CoverDisplayTest, EachWindowGoesWhereTheOptionsAndTheSongSay) {
  const QRect secondary(1920, 0, 1280, 1024);
  const QRect square(2080, 32, 960, 960);
  const QRect parked(-6000, 0, 0, 0);
  Options coversOnSecondary;
  coversOnSecondary.coversOnSecondary = true;
  Options playingOnSecondary;
  playingOnSecondary.playingOnSecondary = true;
  Options videoTakesSecondary = coversOnSecondary;
  videoTakesSecondary.videoOnSecondary = true;
  // The playing cover is asked for as well, so the karaoke row is parked although its own option
  // is on.
  Options karaokeTakesSecondary = coversOnSecondary;
  karaokeTakesSecondary.karaokeOnSecondary = true;
  karaokeTakesSecondary.playingOnSecondary = true;
  // Both cover options stay checked but are disabled, as on a machine with one monitor; the
  // expected places are those of options switched off.
  Options oneMonitor = coversOnSecondary;
  oneMonitor.playingOnSecondary = true;
  oneMonitor.secondaryEnabled = false;
  const struct {
    const char* what;
    Options options;
    Kind kind;
    CoverWindowKind which;
    bool playingVideo;
    bool radioVisible;
    bool twoMonitors;
    // Where the window named by which has to end up; the other window must not be touched.
    std::optional<QRect> place;
    // False only for the song without a cover. Parked windows in this table still receive their
    // picture.
    bool pictureShown;
  } cases[] = {
      {"covers on the second monitor", coversOnSecondary, Kind::Audio, CoverWindowKind::Browse, false, false, true,
       square, true},
      {"covers in the main window", Options{}, Kind::Audio, CoverWindowKind::Browse, false, false, true,
       kMainWindowCover, true},
      {"a video's cover stays in the main window", coversOnSecondary, Kind::Video, CoverWindowKind::Browse, false,
       false, true, kMainWindowCover, true},
      {"playing cover of a song", playingOnSecondary, Kind::Audio, CoverWindowKind::NowPlaying, false, false, true,
       square, true},
      {"playing cover of a karaoke song", playingOnSecondary, Kind::Karaoke, CoverWindowKind::NowPlaying, false,
       false, true, parked, true},
      {"playing cover of a video", playingOnSecondary, Kind::Video, CoverWindowKind::NowPlaying, false, false, true,
       parked, true},
      {"playing cover switched off", Options{}, Kind::Audio, CoverWindowKind::NowPlaying, false, false, true, parked,
       true},
      {"a video holds the second monitor", videoTakesSecondary, Kind::Audio, CoverWindowKind::Browse, true, false,
       true, parked, true},
      {"karaoke holds the second monitor", karaokeTakesSecondary, Kind::Karaoke, CoverWindowKind::NowPlaying, false,
       false, true, parked, true},
      {"the radio panel hides the browse cover", Options{}, Kind::Audio, CoverWindowKind::Browse, false, true, true,
       parked, true},
      {"the radio panel leaves the playing cover", playingOnSecondary, Kind::Audio, CoverWindowKind::NowPlaying, false,
       true, true, square, true},
      {"a song without a cover is placed", Options{}, Kind::Bare, CoverWindowKind::Browse, false, false, true,
       kMainWindowCover, false},
      {"one monitor: browse cover in the main window", oneMonitor, Kind::Audio, CoverWindowKind::Browse, false, false,
       false, kMainWindowCover, true},
      {"one monitor: playing cover parked", oneMonitor, Kind::Audio, CoverWindowKind::NowPlaying, false, false, false,
       parked, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    set(c.options);
    // Assigned in place because display was built from this very object. The fresh value clears
    // the places and pictures of the previous row, but also the cover, which therefore has to be
    // filled again.
    targets = RecordingCoverTargets{};
    targets.cover = QImage(60, 60, QImage::Format_RGB32);
    targets.cover.fill(Qt::green);
    targets.playingVideo = c.playingVideo;
    targets.radioVisible = c.radioVisible;
    // Without this the fake reports no second monitor, which the one-monitor rows rely on.
    if (c.twoMonitors) targets.secondary = secondary;
    display.DisplayCover(song(c.kind), c.which);
    const int which = int(c.which);
    EXPECT_EQ(targets.places[which], c.place);
    // The kinds are 0 and 1, so 1 - which is the other window.
    EXPECT_FALSE(targets.places[1 - which].has_value()) << "the other window stays";
    EXPECT_EQ(!targets.shown[which].isNull(), c.pictureShown);
  }
}

// With covers off, neither window gets a place or a picture, even though both second-monitor
// options are on and a monitor is there. With the main window hidden, the browse window is parked
// without a picture.
TEST_F(CoverDisplayTest, WithCoversOffNothingMovesAndAHiddenPlayerParks) {
  Options off;
  off.covers = false;
  off.coversOnSecondary = true;
  off.playingOnSecondary = true;
  set(off);
  targets.secondary = QRect(1920, 0, 1920, 1080);
  for (CoverWindowKind which : {CoverWindowKind::Browse, CoverWindowKind::NowPlaying}) {
    display.DisplayCover(song(Kind::Audio), which);
    EXPECT_FALSE(targets.places[int(which)].has_value());
    EXPECT_TRUE(targets.shown[int(which)].isNull());
  }

  set(Options{});
  // The loop above left places[0] empty, so the parked place checked below can only come from this
  // call.
  targets.mainVisible = false;
  display.DisplayCover(song(Kind::Audio), CoverWindowKind::Browse);
  EXPECT_EQ(targets.places[0], QRect(-6000, 0, 0, 0));
  EXPECT_TRUE(targets.shown[0].isNull()) << "no picture is fetched for a hidden player";
}

}  // namespace
