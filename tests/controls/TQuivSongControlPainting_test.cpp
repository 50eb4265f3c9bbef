// Off-screen pictures of the song list skinned with solid colours: where rows,
// rating stars, the stop and preview buttons and the clock land, at two scales.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QTemporaryDir>
#include <QTime>
#include <memory>

#include "controls/TLibrary.h"
#include "controls/TQuivListItem.h"
#include "controls/TQuivSongControl.h"
#include "tests/controls/ListSkinFixture.h"
#include "tests/support/PollUntil.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/ControlSeams.h"

namespace {

using namespace skin;

// The list keeps this size at both scales, so only rows, stars and bands grow, and fewer rows fit
// at 1.5.
constexpr int kWidth = 600;
constexpr int kHeight = 500;
// The picture colours differ from each other, so the colour of a single pixel tells which picture
// was drawn there.
const QColor kSelectedRow{40, 160, 90};
const QColor kStar{255, 200, 0};
const QColor kStop{220, 30, 30};
const QColor kPreview{30, 220, 30};
// The button pictures are drawn at this size at both scales; the tests do not multiply it by the
// scale.
const QSize kStopSize{30, 20};
const QSize kPreviewSize{26, 18};

// The parameter is the scale factor, used for both axes. Each test therefore computes its
// positions from the control's own measures instead of fixed numbers.
class SongListPainting : public ::testing::TestWithParam<float> {
 protected:
  // The clock is switched off so that pictures do not depend on the time of day. The shared skin
  // is applied first and some of its pieces are then replaced, so the order matters.
  SongListPainting() {
    window.resize(1200, 1000);
    control.setGeometry(0, 0, kWidth, kHeight);
    control.SetScaleFactor(GetParam(), GetParam());
    control.SetShowClock(false);
    control.SetAlignLeft(true);
    apply(control);
    // The active and inactive selection pieces get one colour, so a selected row looks the same
    // whether or not the list has the focus, and its end pieces cannot be told from its middle.
    for (TSkinPiece piece : {TSkinPiece::Select, TSkinPiece::SelectLeft, TSkinPiece::SelectRight,
                             TSkinPiece::InActive, TSkinPiece::InActiveLeft, TSkinPiece::InActiveRight}) {
      control.SetPicture(piece, solid(600, kRow, kSelectedRow));
    }
    control.SetPictureFavorite(solid(10, 10, kStar));
    control.SetPictureStop(solid(kStopSize.width(), kStopSize.height(), kStop));
    control.SetPicturePreview(solid(kPreviewSize.width(), kPreviewSize.height(), kPreview));
    // A list is shown only when it has a background, so this call is needed for the control to
    // appear with the window. The image is larger than the list and covers it fully.
    control.SetBackgroundImage(solid(2000, 2000, kBackground));
    window.show();
  }
  // The row is the last member and is destroyed before the control. Clearing the songs here keeps
  // the control from pointing at a row that is gone.
  ~SongListPainting() override { control.SetSongs(nullptr, 0, false); }

  // A shown list whose clock shows 15:15:42 and ticks only when the test says; more rows than fit,
  // so the page arrow, the buttons and the stars are drawn too.
  void showClockTickedByHand() {
    list(30, 3);
    control.TickByHand();
    control.SetAnimate(true);
    clock.now = QTime(15, 15, 42);
    control.SetClockSource(&clock);
    control.SetShowClock(true);
    control.show();
    QCoreApplication::processEvents();
  }

  // Each call adds another sub item to the same row and shows the one at the last index; earlier
  // ones stay in the row. Numbers are padded to three digits, so Song 009 comes before Song 010 in
  // text order too.
  void list(int songs, int rating = 0) {
    QList<TSongPtr> filed;
    for (int i = 0; i < songs; ++i) {
      filed << std::make_shared<TSong>(
          QStringLiteral("Song %1").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("A"), QStringLiteral("B"),
          QStringLiteral("/m/%1.mp3").arg(i), QStringLiteral("Pop"), QStringLiteral("2001"), QString(),
          QStringLiteral("Music"), 185, rating);
    }
    auto* sub = new TQuivListSubItem(QStringLiteral("B"));
    sub->Songs = filed;
    row.SubItems.AddObject(sub->Name, sub);
    control.SetSongs(&row, row.SubItems.Count() - 1, false);
  }

  // PNG loses nothing, so colours can be compared exactly after the round trip. Each call
  // overwrites the same file, and the returned image does not change with it. A failed save is
  // reported, but the test goes on.
  QImage shot() {
    const QString path = shots.filePath(QStringLiteral("songs.png"));
    EXPECT_TRUE(control.grab().save(path));
    return QImage(path).convertToFormat(QImage::Format_ARGB32);
  }

  // Only exact matches count, so blended edge pixels are left out. The comparison adds 0 or 1 for
  // each pixel.
  int count(const QImage& picture, const QColor& colour) {
    int found = 0;
    for (int y = 0; y < picture.height(); ++y) {
      for (int x = 0; x < picture.width(); ++x) found += picture.pixelColor(x, y) == colour;
    }
    return found;
  }

  ScopedDataDir data;
  QTemporaryDir shots;
  QWidget window;
  WallClockAt clock;  // outlives the control, which the clean-up may still paint
  // The window is declared earlier, so the control is destroyed first and leaves its parent.
  // Otherwise the window would delete a child that is a member here.
  TQuivSongControl control{&window};
  TQuivListItem row{QStringLiteral("Row")};
};

TEST_P(SongListPainting, RowsStartAtTheTopBandAndFollowEachOtherByTheRowHeight) {
  for (bool details : {false, true}) {
    SCOPED_TRACE(details ? "with details" : "without details");
    control.SetRatings(details);
    list(12);
    const int t = control.GetTopItemHeight();
    // At scale 1.5 the plain row is 50 x 1.5 = 75 pixels high, so the third row starts 150 pixels
    // below the top band.
    const int h = control.ScaleY(details ? 65 : 50);
    ASSERT_EQ(control.CalculateItemHeight(), h);
    const int x = control.GetNormalItemLeftWidth() + 1;  // left of the title
    const TLibrary* library = control.Tree().GetCurrentLibrary();
    // One song is marked at a time, so the rows above and below keep another colour and both edges
    // of the marked row can be seen.
    for (int i = 0; i < control.VisibleRowCount; ++i) {
      control.MarkSong(control.GetSongsAsList()->at(i));
      // Row i lies at t + i * h only while the list is not scrolled; marking a visible row must
      // not scroll it.
      ASSERT_EQ(library->ScrollPosition, 0);
      const QImage picture = shot();
      // The first and last lines of the row have the selection colour and the lines just outside
      // do not, which fixes both position and height to the pixel.
      const int top = t + i * h;
      EXPECT_EQ(picture.pixelColor(x, top), kSelectedRow) << "row " << i;
      EXPECT_EQ(picture.pixelColor(x, top + h - 1), kSelectedRow) << "row " << i;
      EXPECT_NE(picture.pixelColor(x, top - 1), kSelectedRow) << "row " << i;
      EXPECT_NE(picture.pixelColor(x, top + h), kSelectedRow) << "row " << i;
    }
  }
}

TEST_P(SongListPainting, ARatingOfThreeDrawsThreeStarsFromTheRight) {
  control.SetRatings(true);
  list(1, 3);
  const QImage picture = shot();
  const int t = control.GetTopItemHeight();
  const int h = control.CalculateItemHeight();
  const int w = control.width() - control.GetNormalItemRightWidth();
  // The 10 x 10 picture is stretched to this size. At scale 1 a star is 24 wide but the next
  // starts only 20 further left, so neighbours overlap by 4 pixels.
  const QSize star(control.ScaleX(24), control.ScaleY(24));
  // Two lines stay free below the stars: at scale 1 the last star line is t + h - 3.
  const int y = t + h - star.height() - 2;
  for (int k = 0; k < 3; ++k) {
    // Stars are placed from the right edge inwards. At scale 1 they start at w - 25, w - 45 and w
    // - 65.
    const int x = w - control.ScaleX(20) * (k + 1) - 5;
    SCOPED_TRACE(k);
    // Its right part, which the next star to the left does not cover.
    EXPECT_EQ(picture.pixelColor(x + star.width() - 1, y), kStar);
    EXPECT_EQ(picture.pixelColor(x + star.width() - 1, y + star.height() - 1), kStar);
    EXPECT_NE(picture.pixelColor(x + star.width() - 1, y - 1), kStar);
    EXPECT_NE(picture.pixelColor(x + star.width() - 1, y + star.height()), kStar);
  }
  const int first = w - control.ScaleX(20) - 5;
  EXPECT_NE(picture.pixelColor(first + star.width(), y + 5), kStar) << "nothing right of the first star";
  // A fourth star would start at w - 85 at scale 1. The pixel beside that must be bare, while 20
  // further right, at w - 65, the third star begins.
  const int fourth = w - control.ScaleX(20) * 4 - 5;
  EXPECT_NE(picture.pixelColor(fourth + 1, y + 5), kStar) << "no fourth star";
  EXPECT_EQ(picture.pixelColor(fourth + control.ScaleX(20), y + 5), kStar) << "the third star's left edge";
}

TEST_P(SongListPainting, TheStopAndPreviewButtonsSitInTheBottomBandFivePixelsApart) {
  list(2);
  const QImage picture = shot();
  const int b = control.GetBottomItemHeight();
  const int stopX = control.GetBottomItemLeftWidth() + 10;
  // Each button is centred in the band by its own height. The preview is 2 pixels lower than the
  // stop button in height, so it starts one line further down.
  const int stopY = kHeight - b + (b - kStopSize.height()) / 2;
  EXPECT_EQ(picture.pixelColor(stopX, stopY), kStop);
  EXPECT_EQ(picture.pixelColor(stopX + kStopSize.width() - 1, stopY + kStopSize.height() - 1), kStop);
  EXPECT_NE(picture.pixelColor(stopX - 1, stopY), kStop);
  EXPECT_NE(picture.pixelColor(stopX, stopY - 1), kStop);
  const int previewX = stopX + kStopSize.width() + 5;
  const int previewY = kHeight - b + (b - kPreviewSize.height()) / 2;
  EXPECT_EQ(picture.pixelColor(previewX, previewY), kPreview);
  EXPECT_EQ(picture.pixelColor(previewX + kPreviewSize.width() - 1, previewY + kPreviewSize.height() - 1),
            kPreview);
  EXPECT_NE(picture.pixelColor(previewX - 1, previewY), kPreview);
  // The totals, 30 x 20 = 600 and 26 x 18 = 468, show that both pictures are whole, unscaled and
  // not repeated elsewhere.
  EXPECT_EQ(count(picture, kStop), kStopSize.width() * kStopSize.height());
  EXPECT_EQ(count(picture, kPreview), kPreviewSize.width() * kPreviewSize.height());
}

TEST_P(SongListPainting, AButtonUnderTheRestingPointerShowsItsHoverPicture) {
  const QColor stopOver{200, 100, 0};
  const QColor previewOver{0, 100, 200};
  control.SetPictureStopOver(solid(kStopSize.width(), kStopSize.height(), stopOver));
  control.SetPicturePreviewOver(solid(kPreviewSize.width(), kPreviewSize.height(), previewOver));
  list(1);
  shot();  // the skin's band sizes are measured as the list is first composed
  const QPoint inStop = control.StopRect().center();
  const QPoint inPreview = control.PreviewRect().center();
  // The second pointer lies 2 pixels left of the preview button, in the 5 pixel gap, where neither
  // button may react. The steps run in sequence on one control, so each also checks that the
  // former hover picture is gone.
  const struct {
    QPoint pointer;
    QColor stop;
    QColor preview;
  } steps[] = {{inPreview, kStop, previewOver},
               {QPoint(control.PreviewRect().left() - 2, inPreview.y()), kStop, kPreview},
               {inStop, stopOver, kPreview},
               {QPoint(5, 5), kStop, kPreview}};
  for (const auto& step : steps) {
    QMouseEvent move(QEvent::MouseMove, step.pointer, control.mapToGlobal(step.pointer), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    // sendEvent delivers the move before it returns, so the next picture already reflects it, and
    // the real mouse pointer is not needed.
    QCoreApplication::sendEvent(&control, &move);
    const QImage picture = shot();
    EXPECT_EQ(picture.pixelColor(inStop), step.stop);
    EXPECT_EQ(picture.pixelColor(inPreview), step.preview);
  }
}

TEST_P(SongListPainting, TheKindIconShowsAVideoBeforeItsKaraokeGraphics) {
  const QColor video{250, 0, 250};
  const QColor karaoke{0, 250, 250};
  const QSize icon{16, 12};
  control.SetPictureVideo(solid(icon.width(), icon.height(), video));
  control.SetPictureKaraoke(solid(icon.width(), icon.height(), karaoke));
  // With no icon the pixel shows the selected row behind it, which is what the third case expects.
  // The first case has both signs and must show the video.
  const struct {
    const char* file;
    bool graphics;
    QColor shown;
  } cases[] = {{"clip.avi", true, video},
               {"song.mp3", true, karaoke},
               {"song.mp3", false, kSelectedRow},
               {"clip.avi", false, video}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    // Each case gets its own folder. In a shared one the graphics file of the second case would
    // still lie beside song.mp3 in the third.
    QTemporaryDir folder;
    const QString file = folder.filePath(QString::fromUtf8(c.file));
    // Cutting 4 characters removes the extension, so clip.avi gets clip.cdg beside it. The media
    // file itself is never created.
    if (c.graphics) writeFileBytes(file.chopped(4) + QStringLiteral(".cdg"), "graphics");
    auto* sub = new TQuivListSubItem(file);
    sub->Songs << std::make_shared<TSong>(QStringLiteral("T"), QStringLiteral("A"), QStringLiteral("B"), file,
                                          QString(), QString(), QString(), QStringLiteral("Music"), 0, 0);
    row.SubItems.AddObject(sub->Name, sub);
    control.SetSongs(&row, row.SubItems.Count() - 1, false);
    const QImage picture = shot();
    const int x = control.width() - control.GetNormalItemRightWidth() - icon.width();
    // The icon is centred in the row at its own size; in a 50 pixel row it would start (50 - 12) /
    // 2 = 19 lines down.
    const int y = control.GetTopItemHeight() + (control.CalculateItemHeight() - icon.height()) / 2;
    EXPECT_EQ(picture.pixelColor(x, y), c.shown);
    EXPECT_EQ(picture.pixelColor(x + icon.width() - 1, y + icon.height() - 1), c.shown);
  }
}

TEST_P(SongListPainting, AnEmptyListShowsNoButtonsButTheClock) {
  list(2);
  // The list is filled first, so this checks that emptying it takes the buttons away.
  control.SetSongs(nullptr, 0, false);
  QImage picture = shot();
  EXPECT_EQ(count(picture, kStop), 0);
  EXPECT_EQ(count(picture, kPreview), 0);
  const int b = control.GetBottomItemHeight();
  // The area is 80 pixels wide around the middle, x from 260 to 339, and leaves out two lines at
  // the top and bottom of the band.
  const QRect band(kWidth / 2 - 40, kHeight - b + 2, 80, b - 4);
  const auto clockPixels = [&](const QImage& shotOf) {
    int found = 0;
    for (int y = band.top(); y <= band.bottom(); ++y) {
      for (int x = band.left(); x <= band.right(); ++x) found += shotOf.pixelColor(x, y) != kBottomCenter;
    }
    return found;
  };
  // Without the clock the area is plain band colour, so whatever is found after switching it on
  // comes from the clock.
  EXPECT_EQ(clockPixels(picture), 0);
  clock.now = QTime(15, 15, 42);
  control.SetClockSource(&clock);
  control.SetShowClock(true);
  picture = shot();
  // The limit is low because the number of text pixels depends on the font; it only proves that
  // something was written.
  EXPECT_GT(clockPixels(picture), 20);
}

// The clock's tick writes the part of the clock band that changes again over what lay under the
// clock and shows only that part: the picture is the one a whole paint makes at that time. A new
// second's digit is a small part of the band.
TEST_P(SongListPainting, TheClockTickShowsTheBandAWholePaintWould) {
  showClockTickedByHand();
  struct Shown : QObject {
    QList<QRect> rects;
    // Returning false lets the event go on to the control, so watching does not stop the paint.
    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
      if (event->type() == QEvent::Paint) rects << static_cast<QPaintEvent*>(event)->rect();
      return false;
    }
  } shown;
  control.installEventFilter(&shown);
  const int b = control.GetBottomItemHeight();
  const QRect band(0, kHeight - b, kWidth, b);
  // The limits grow with the digits that change from the time before: one digit gets 600 / 8 = 75
  // pixels, both second digits 150, minutes and seconds 200. Where the hour changes as well, the
  // full width is allowed.
  const struct {
    QTime next;
    int mostShownWidth;
  } ticks[] = {{QTime(15, 15, 43), kWidth / 8}, {QTime(15, 15, 59), kWidth / 4}, {QTime(15, 16, 0), kWidth / 3},
               {QTime(9, 5, 0), kWidth},        {QTime(23, 59, 59), kWidth},    {QTime(0, 0, 0), kWidth}};
  for (const auto& tick : ticks) {
    const QTime& next = tick.next;
    SCOPED_TRACE(qPrintable(next.toString()));
    clock.now = next;
    shown.rects.clear();
    control.PaintTimerFired();
    // The event loop does not run between the tick and this check, so the tick must paint the
    // widget at once and in one piece.
    ASSERT_EQ(shown.rects.size(), 1);
    EXPECT_TRUE(band.contains(shown.rects.first()));
    EXPECT_LE(shown.rects.first().width(), tick.mostShownWidth);
    EXPECT_GT(shown.rects.first().width(), 0);
    // The deep copy keeps the tick's result, since the whole paint below draws the control's
    // picture anew.
    const QImage ticked = control.Picture().copy();
    control.Paint();
    EXPECT_TRUE(ticked == control.Picture()) << "the tick's picture differs from a whole paint's";
  }
  // The filter is local to this test while the control lives on into the fixture's clean-up, so it
  // is taken off here.
  control.removeEventFilter(&shown);
}

// A tick at the time the band shows already changes nothing, and shows nothing again.
TEST_P(SongListPainting, AClockTickAtTheTimeShownPaintsNothing) {
  showClockTickedByHand();
  control.Paint();
  struct Painted : QObject {
    int count = 0;
    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
      count += event->type() == QEvent::Paint;
      return false;
    }
  } painted;
  control.installEventFilter(&painted);
  const QImage before = control.Picture().copy();
  // The clock stands still, so none of the three ticks finds a changed digit.
  for (int tick = 0; tick < 3; ++tick) control.PaintTimerFired();
  EXPECT_EQ(painted.count, 0);
  EXPECT_TRUE(before == control.Picture());
  // Moving one second on must give exactly one paint, which also proves that the filter works and
  // the zero above means something.
  clock.now = clock.now.addSecs(1);
  control.PaintTimerFired();
  EXPECT_EQ(painted.count, 1);
  control.removeEventFilter(&painted);
}

// Nobody sees the clock of a hidden list, nor of a list in a hidden window: it does not tick. Shown
// again, it ticks at once, and the band then shows the present time as a whole paint would.
TEST_P(SongListPainting, TheClockRestsWhileHiddenAndTicksAtOnceWhenShown) {
  // This test leaves the control's real timer running, unlike those that tick by hand, because it
  // is about when that timer starts and stops.
  list(30, 3);
  control.SetAnimate(true);
  clock.now = QTime(15, 15, 42);
  control.SetClockSource(&clock);
  control.SetShowClock(true);
  control.show();
  ASSERT_TRUE(control.isVisible());
  EXPECT_TRUE(control.ClockTimer().isActive());
  const struct {
    const char* name;
    QWidget* hidden;
  } ways[] = {{"the list hidden", &control}, {"the window hidden", &window}};
  for (const auto& way : ways) {
    SCOPED_TRACE(way.name);
    way.hidden->hide();
    EXPECT_FALSE(control.isVisible());
    EXPECT_FALSE(control.ClockTimer().isActive());
    // 3671 seconds are 1 hour, 1 minute and 11 seconds, so hours, minutes and seconds all change:
    // 15:15:42 becomes 16:16:53, then 17:18:04 in the second round. A band left from before the
    // hide would differ clearly.
    clock.now = clock.now.addSecs(3671);
    way.hidden->show();
    ASSERT_TRUE(control.isVisible());
    // The first tick is due at once; it then sets the next for the turn of the second.
    EXPECT_EQ(control.ClockTimer().interval(), 0);
    // An interval above 0 means the first tick has run and set the next one. Events must be
    // processed inside the poll, or the timer would never fire.
    ASSERT_TRUE(PollUntil([&] {
      QCoreApplication::processEvents();
      return control.ClockTimer().isActive() && control.ClockTimer().interval() > 0;
    })) << "no tick after the show";
    const QImage ticked = control.Picture().copy();
    control.Paint();
    EXPECT_TRUE(ticked == control.Picture()) << "the band kept the time of the hide";
  }
}

// Test names may hold only letters, digits and underscores, so the scale 1.5 is written out in
// words.
INSTANTIATE_TEST_SUITE_P(Scales, SongListPainting, ::testing::Values(1.0f, 1.5f),
                         [](const auto& info) { return info.param == 1.0f ? "One" : "OneAndAHalf"; });

}  // namespace
