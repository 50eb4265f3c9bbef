// The lists of the real main window after its first showing, on a generated
// skin: the library browser's paint tick as the window wires it (a flick that
// glides on, the letter bar's second level that closes by itself) and the song
// list's detail lines as the options say.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMouseEvent>

#include "controls/TLibrary.h"
#include "controls/TQuivLibraryControl.h"
#include "controls/TQuivSongControl.h"
#include "core/OptionCaptions.h"
#include "core/TPropertyStorage.h"
#include "mainwindow/TMainForm.h"
#include "tests/app/MainWindowFixture.h"
#include "tests/support/ListPieceTable.h"
#include "tests/support/ControlSeams.h"

namespace {

class MainFormListsTest : public MainWindowFixture {
 protected:
  void writeSkin() {
    std::vector<SkinMember> skin = listpieces::members({});
    skin.push_back({QStringLiteral("positions.ini"), positionsIni(5000), {}});
    skin.push_back({QStringLiteral("BackGround.png"), solidPicture(Qt::black), {}});
    ASSERT_TRUE(writeZip(folders.app(QStringLiteral("skins/Retro.zip")), skin));
  }

  // Rows "Artist 000" to "Artist <rows - 1>" of one song each, shown in the browser's "Music".
  static void fillBrowser(TQuivLibraryControl& browser, int rows) {
    TBrowseTree& tree = browser.Tree();
    tree.AddSubLibrary(QStringLiteral("All"), -1);
    for (int i = 0; i < rows; ++i) {
      const QString artist = QStringLiteral("Artist %1").arg(i, 3, 10, QLatin1Char('0'));
      tree.AddSong(artist, QStringLiteral("Gold"),
                   std::make_shared<TSong>(QStringLiteral("Alive"), artist, QStringLiteral("Gold"),
                                           QStringLiteral("/music/%1.mp3").arg(i), QString(), QString(),
                                           QString(), QStringLiteral("Music"), 180, 0));
    }
    tree.SetSubLibrary(tree.GetLibraries().IndexOf(QStringLiteral("Music")));
    browser.ListChanged();
  }

  static void send(QWidget& widget, QEvent::Type type, QPoint at) {
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, at, widget.mapToGlobal(at), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(&widget, &event);
  }

  quint32 now = 1000;
  SteadyClockAt clock{now};
};

TEST_F(MainFormListsTest, AFlickOfTheLibraryGlidesOnAndTheLetterBarClosesOnTheWindowsPaintTicks) {
  writeSkin();
  TMainForm form;
  form.ShowMainWindow();
  ASSERT_TRUE(form.Started());
  TQuivLibraryControl& browser = *form.libraryControl();
  EXPECT_TRUE(browser.Animate()) << "the window animates its library browser";
  browser.grab();  // the first paint makes the drawing resources
  ASSERT_TRUE(browser.IsInitialized() && browser.isVisible()) << "the skin reached the browser";
  browser.SetClock(&clock);
  browser.TickByHand();  // the ticks are stepped here
  fillBrowser(browser, 100);
  TLibrary& shown = *browser.Tree().GetCurrentLibrary();
  ASSERT_EQ(shown.Items.Count(), 100);
  const int rowHeight = browser.RowHeight();
  const int last = (100 - 1) * rowHeight;

  // Up by 240 pixels in 200 ms, four moves of 60, then the release.
  const int x = browser.width() / 2;
  QPoint at(x, browser.height() * 3 / 4);
  send(browser, QEvent::MouseButtonPress, at);
  const int pressed = shown.ScrollPosition;  // a row partly below the list is brought into view
  for (int step = 0; step < 4; ++step) {
    now += 50;
    at.ry() -= 60;
    send(browser, QEvent::MouseMove, at);
  }
  send(browser, QEvent::MouseButtonRelease, at);
  const int released = shown.ScrollPosition;
  EXPECT_EQ(released, pressed + 240) << "the list followed the pointer";
  ASSERT_LT(browser.SpeedY, 0) << "a flick toward the end";

  int before = released;
  for (int tick = 1; tick <= 5; ++tick) {
    browser.PaintTimerFired();
    EXPECT_GT(shown.ScrollPosition, before) << "tick " << tick;
    before = shown.ScrollPosition;
  }
  int ticks = 0;
  while (browser.SpeedY != 0 && ticks++ < 100) browser.PaintTimerFired();
  const int rest = shown.ScrollPosition;
  for (int tick = 0; tick < 3; ++tick) browser.PaintTimerFired();
  EXPECT_EQ(browser.SpeedY, 0);
  EXPECT_EQ(shown.ScrollPosition, rest) << "the list came to rest";
  EXPECT_GT(rest, released + 5 * 50) << "the speed was spent gliding";
  EXPECT_LE(rest, last);

  // A press on the bar's "A" opens its second level, which 150 ticks close.
  const auto layout = browser.LetterBarLayout();
  const int a = browser.LetterBar().Letters().indexOf(QLatin1Char('A'));
  const QPoint cell(layout.x + layout.width / 2, int(layout.y0 + (a + 0.5) * layout.cell));
  send(browser, QEvent::MouseButtonPress, cell);
  send(browser, QEvent::MouseButtonRelease, cell);
  ASSERT_EQ(browser.LetterBar().OpenFirst, a);
  for (int tick = 1; tick < AZBar::kTimeoutTicks; ++tick) browser.PaintTimerFired();
  EXPECT_EQ(browser.LetterBar().OpenFirst, a);
  browser.PaintTimerFired();
  EXPECT_EQ(browser.LetterBar().OpenFirst, -1) << "the second level closed by itself";

  // Closing leaves the browser nothing to animate.
  form.CleanUp();
  EXPECT_FALSE(browser.Animate());
}

TEST_F(MainFormListsTest, TheSongListsDetailLinesFollowTheirOptionsFromTheStart) {
  struct Case {
    const char* name;
    bool details;
    bool popularity;
    bool trackNumbers;
  };
  const Case cases[] = {
      {"all off", false, false, false},
      {"details only", true, false, false},
      {"popularity and track numbers", false, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ApplicationClosing = false;
    const std::pair<const QString&, bool> options[] = {
        {OptionCaption::kShowSongDetails, c.details},
        {OptionCaption::kShowSongPopularity, c.popularity},
        {OptionCaption::kShowAndSortByTrackNumbers, c.trackNumbers}};
    for (const auto& [option, on] : options)
      TPropertyStorage::WriteBool(QStringLiteral("PropertyList"), option + QStringLiteral("_On"), on);
    TMainForm form;
    form.FormShow();
    const TQuivSongControl& songs = *form.songControl();
    EXPECT_EQ(songs.ShowRatings(), c.details);
    EXPECT_EQ(songs.ShowPlayCount(), c.popularity);
    EXPECT_EQ(songs.ShowTrackNumbers(), c.trackNumbers);
    form.CleanUp();
    DeleteFactory();
  }
}

}  // namespace
