// Off-screen pictures of the queue skinned with flat colours: where the bubble, the rows, the
// bands and the credit box land, judged by sampled colours (never by text pixels).

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <algorithm>
#include <functional>

#include "controls/CoverCacheLock.h"
#include "controls/TextDrawingProbe.h"
#include "core/LibraryScanMode.h"
#include "library/TCoverHandler.h"
#include "playback/QueueRowText.h"
#include "tests/controls/ListSkinFixture.h"
#include "tests/playback/QueueViewFixture.h"
#include "tests/support/TestEnvironment.h"

using namespace queuetest;

namespace {

constexpr int kW = 400;
constexpr int kH = 600;
constexpr int kTop = 30;
constexpr int kBottom = 40;
constexpr int kEnd = 10;
constexpr int kCover = 80;

const QColor kPicture{0, 0, 160};      // the background image behind the control
const QColor kListBrush{0, 120, 0};    // the background brush of empty list parts
const QColor kRowBody{128, 128, 128};  // the "Normal" piece
const QColor kBand{90, 90, 200};       // top and bottom bands

bool dark(const QColor& c) { return c.red() < 40 && c.green() < 40 && c.blue() < 40; }

// A queue of 400 x 600 at scale 1 in flat colours: bands 30 (top) and 40 (bottom) high, every
// end piece 10 wide, rows with covers 80 high.
class QueueCanvas : public QueueViewRig {
 public:
  QueueCanvas() {
    window.resize(kW, kH);
    view->setGeometry(0, 0, kW, kH);
    view->ItemWithCoverHeight = kCover;
    view->ItemHeight = 40;
    view->HintTitleHeight = 20;
    using skin::solid;
    view->SetPicture(TSkinPiece::Normal, solid(400, kCover, kRowBody));
    view->SetPicture(TSkinPiece::NormalLeft, solid(kEnd, kCover, QColor(200, 0, 0)));
    view->SetPicture(TSkinPiece::NormalRight, solid(kEnd, kCover, QColor(0, 200, 0)));
    view->SetPicture(TSkinPiece::TopCategoryLeft, solid(kEnd, kTop, kBand));
    view->SetPicture(TSkinPiece::TopCategoryCenter, solid(100, kTop, kBand));
    view->SetPicture(TSkinPiece::TopCategoryRight, solid(kEnd, kTop, kBand));
    view->SetPicture(TSkinPiece::BottomLeft, solid(kEnd, kBottom, kBand));
    view->SetPicture(TSkinPiece::BottomCenter, solid(100, kBottom, kBand));
    view->SetPicture(TSkinPiece::BottomRight, solid(kEnd, kBottom, kBand));
    view->SetPicture(TSkinPiece::Up, solid(8, 8, kBand));
    view->SetPicture(TSkinPiece::Down, solid(8, 8, kBand));
    view->SetBackgroundColor(255, kListBrush.red(), kListBrush.green(), kListBrush.blue());
    view->SetBackgroundImage(solid(2000, 2000, kPicture));
    host.currentSong = [this] { return current; };
    queue->SetHost(host);
  }
  ~QueueCanvas() override {
    if (queue) queue->SetHost(IdleQueueHost::Instance());
  }

  // The first window paint; then whatever it left for the event loop.
  void firstPaint() {
    window.show();
    shot();
  }

  // The control as the window shows it; kept as a PNG when QORVANE_SHOTS_DIR names a folder
  // to look at them in (never in the working folder, which may be the source tree).
  QImage shot(const char* name = "queue") {
    view->grab();
    QCoreApplication::processEvents();  // a hint kept for the first paint follows it
    const QImage picture = view->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    const QString folder = qEnvironmentVariable("QORVANE_SHOTS_DIR");
    if (!folder.isEmpty() && QDir().mkpath(folder))
      picture.save(QDir(folder).filePath(QStringLiteral("%1.png").arg(QLatin1String(name))));
    return picture;
  }

  void songs(int count) {
    QList<TSongPtr> list;
    for (int i = 0; i < count; ++i) list << makeSong(QStringLiteral("s%1").arg(i));
    showSongs(list);
  }

  ScopedDataDir data;
  TSongPtr current = makeSong(QStringLiteral("playing"));
};

class QueuePainting : public ::testing::Test, public QueueCanvas {};

// Points just inside the corners of a rectangle (clear of the rounded corners) and just outside
// its edges.
QList<QPoint> inside(const QRect& r) {
  return {r.topLeft() + QPoint(15, 15), r.topRight() + QPoint(-15, 15), r.bottomLeft() + QPoint(15, -15),
          r.bottomRight() + QPoint(-15, -15)};
}
QList<QPoint> outside(const QRect& r) {
  const int midX = r.center().x();
  const int midY = r.center().y();
  return {{r.left() - 1, midY}, {r.right() + 2, midY}, {midX, r.top() - 1}, {midX, r.bottom() + 2}};
}

// Each request replaces the bubble before it; the last one (0 ms) leaves none.
TEST_F(QueuePainting, BubbleSizesFollowTheRequestedTime) {
  struct Case {
    const char* name;
    int ms;
    bool shown;
    QRect bubble;
    bool nowPlayingVisible;
  };
  const QRect standard(QPoint(30, 150), QPoint(369, 539));
  const QRect full(QPoint(10, 30), QPoint(389, 559));
  const Case cases[] = {
      {"ten seconds", 10000, true, standard, true},
      {"full size", QueueHint::kFullSizeMs, true, full, false},
      {"lasting", QueueHint::kLastingMs, true, standard, true},
      {"none", 0, false, standard, true},
  };
  firstPaint();
  songs(2);
  const QPoint nowPlaying(50, 80);  // the current row left of its title, clear of any text
  const QImage before = shot("before");
  ASSERT_EQ(before.pixelColor(nowPlaying), kRowBody);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    view->ShowHint(QStringLiteral("t"), QStringLiteral("0"), QStringLiteral("0"), c.ms);
    const QImage picture = shot(c.name);
    EXPECT_EQ(view->IsHintVisible(), c.shown);
    for (const QPoint& p : inside(c.bubble)) {
      EXPECT_EQ(dark(picture.pixelColor(p)), c.shown) << p.x() << "," << p.y();
      if (!c.shown) {
        EXPECT_EQ(picture.pixelColor(p), before.pixelColor(p));
      }
    }
    for (const QPoint& p : outside(c.bubble))
      EXPECT_EQ(picture.pixelColor(p), before.pixelColor(p)) << p.x() << "," << p.y();
    EXPECT_EQ(picture.pixelColor(nowPlaying) == kRowBody, c.nowPlayingVisible);
  }
}

// The first row starts right under the now-playing block (y 30 + 80 + 20 = 130) whatever the
// count: rows that fit stand still there, more scroll up until the last one is in view and start
// again there. No tick leaves an empty band above the rows or below them.
TEST_F(QueuePainting, RowsStandPackedUnderTheNowPlayingBlock) {
  struct Case {
    int songs;
    bool scrolls;
  };
  constexpr int kFirst = kTop + kCover + 20;
  constexpr int kListBottom = kH - kBottom;
  firstPaint();
  for (const Case c : {Case{1, false}, Case{5, false}, Case{6, true}, Case{8, true}}) {
    SCOPED_TRACE(c.songs);
    queue->LockSongs();
    queue->ClearQueue();
    queue->UnlockSongs();
    view->ListTop = TMyQueue::kUnplaced;
    songs(c.songs);
    const int rowH = view->RowHeight();
    const int length = c.songs * rowH;
    bool moved = false;
    bool restarted = false;
    int previous = kFirst;
    for (int tick = 0; tick < 2 * length; ++tick) {
      view->PaintTimerFired();
      ASSERT_LE(view->ListTop, kFirst) << "tick " << tick << ": a band above the first row";
      if (c.scrolls) {
        ASSERT_GE(view->ListTop + length, kListBottom) << "tick " << tick << ": a band below the last row";
      } else {
        ASSERT_EQ(view->ListTop, kFirst) << "tick " << tick;
      }
      moved = moved || view->ListTop != kFirst;
      restarted = restarted || (view->ListTop == kFirst && previous < kFirst);
      previous = view->ListTop;
    }
    EXPECT_EQ(moved, c.scrolls);
    EXPECT_EQ(restarted, c.scrolls);
    if (!c.scrolls) {
      const QImage picture = shot();
      EXPECT_EQ(picture.pixelColor(20, kFirst + 1), kRowBody) << "first row";
      EXPECT_EQ(picture.pixelColor(20, kFirst - 2), kRowBody) << "now-playing block";
    }
  }
}

// Rows with covers give up height down to the compact rows' (40) so five fit in the list area
// (the control's height less 30 + 80 + 20 above and 40 below); compact rows keep theirs.
TEST_F(QueuePainting, FiveQueuedRowsFitBesideTheNowPlayingBlock) {
  struct Case {
    int height;
    bool compact;
    int rowH;
  };
  const Case cases[] = {
      {600, false, 80},  // 430 px: five rows with full covers fit
      {500, false, 66},  // 330 px
      {420, false, 50},  // 250 px
      {300, false, 40},  // 130 px: never below the compact rows
      {600, true, 40},
  };
  firstPaint();
  songs(3);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.height << (c.compact ? " compact" : ""));
    view->SetCompactView(c.compact);
    view->setGeometry(0, 0, kW, c.height);
    EXPECT_EQ(view->RowHeight(), c.rowH);
    if (c.rowH > 40) {
      EXPECT_GE(view->ListArea().height() / view->RowHeight(), TMyQueue::kFittingRows);
    }
    if (!c.compact) EXPECT_EQ(view->RowCoverSize(), c.rowH < kCover ? c.rowH - 4 : kCover);
    view->PaintTimerFired();
    EXPECT_EQ(view->ListTop, kTop + kCover + 20);
    const QImage picture = shot();
    EXPECT_EQ(picture.pixelColor(20, kTop + kCover + 21), kRowBody) << "rows under the block";
  }
  view->SetCompactView(false);
}

TEST_F(QueuePainting, AlwaysScrollMovesOnePixelPerTickAndRestartsAtTheBottom) {
  firstPaint();
  view->AlwaysScroll = true;
  songs(5);
  view->PaintTimerFired();
  EXPECT_EQ(view->ListTop, 479);
  for (int expected : {478, 477, 476}) {
    view->PaintTimerFired();
    EXPECT_EQ(view->ListTop, expected);
  }
  view->ListTop = -270;  // the last row's bottom at the list top
  view->PaintTimerFired();
  EXPECT_EQ(view->ListTop, -271);
  view->PaintTimerFired();
  EXPECT_EQ(view->ListTop, 559);
}

TEST_F(QueuePainting, EmptyQueueFillsTheListArea) {
  current.reset();
  firstPaint();
  const QImage picture = shot();
  for (const QPoint& p : {QPoint(11, 131), QPoint(388, 558), QPoint(50, 200), QPoint(350, 500)})
    EXPECT_EQ(picture.pixelColor(p), kListBrush) << p.x() << "," << p.y();
  EXPECT_EQ(picture.pixelColor(200, 585), kBand);
}

TEST_F(QueuePainting, CreditBoxSitsOnTheBottomBandAtTheLeft) {
  queue->SetCreditMode(true);
  queue->SetCredit(3);
  firstPaint();
  const QImage picture = shot();
  // Its left edge at x 15: find the box's middle line from the bottom up.
  int y = 559;
  ASSERT_TRUE(dark(picture.pixelColor(20, y)));
  while (y > 500 && dark(picture.pixelColor(20, y - 1))) --y;
  const int middle = (y + 559) / 2;
  EXPECT_TRUE(dark(picture.pixelColor(15, middle)));
  EXPECT_FALSE(dark(picture.pixelColor(14, middle)));
  EXPECT_FALSE(dark(picture.pixelColor(20, 560)));
}

// The count caption stands on the bottom band's left outside credit mode, empty queue or not;
// in credit mode the credit box takes its place above the band.
TEST_F(QueuePainting, CountCaptionIsAlwaysDrawn) {
  struct Case {
    const char* name;
    int songs;
    bool credit;
    QString caption;
  };
  const Case cases[] = {
      {"empty", 0, false, QStringLiteral("Queue: 0")},
      {"three", 3, false, QStringLiteral("Queue: 3")},
      {"credit mode", 2, true, QString()},
  };
  firstPaint();
  // The caption's half of the bottom band, left of the total time.
  const QRect captionBand(kEnd + 10, kH - kBottom, kW / 2 - kEnd - 10, kBottom);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    queue->LockSongs();
    queue->ClearQueue();
    queue->UnlockSongs();
    queue->SetCreditMode(c.credit);
    songs(c.songs);
    view->PaintTimerFired();
    if (!c.credit) EXPECT_EQ(view->CountCaption(), c.caption);
    const QImage picture = shot(c.name);
    int marked = 0;
    for (int y = captionBand.top(); y <= captionBand.bottom(); ++y) {
      for (int x = captionBand.left(); x <= captionBand.right(); ++x)
        marked += picture.pixelColor(x, y) != kBand ? 1 : 0;
    }
    EXPECT_EQ(marked > 0, !c.credit) << marked << " pixels of text";
  }
  queue->SetCreditMode(false);
}

// A video's row carries the video sign only while it is the song shown; when the video has
// ended (no current song) or another song plays, no row carries it.
TEST_F(QueuePainting, VideoSignOnlyOnTheVideoRow) {
  const QColor sign(255, 0, 255);
  view->SetPictureVideo(skin::solid(12, 12, sign));
  const TSongPtr video =
      std::make_shared<TSong>(QStringLiteral("clip"), QStringLiteral("Artist"), QStringLiteral("Album"),
                              QStringLiteral("/music/clip.mp4"), QStringLiteral("Rock"),
                              QStringLiteral("2001"), QStringLiteral("1"), QStringLiteral("Pop"), 3, 0);
  ASSERT_TRUE(video->IsVideo());
  struct Case {
    const char* name;
    TSongPtr playing;
    bool signShown;
  };
  const Case cases[] = {
      {"video playing", video, true},
      {"video ended", nullptr, false},
      {"song after the video", makeSong(QStringLiteral("next")), false},
  };
  firstPaint();
  songs(3);
  const auto signs = [&](const QImage& picture) {
    int count = 0;
    for (int y = 0; y < picture.height(); ++y) {
      for (int x = 0; x < picture.width(); ++x) count += picture.pixelColor(x, y) == sign ? 1 : 0;
    }
    return count;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    current = c.playing;
    view->PaintTimerFired();
    const QImage picture = shot(c.name);
    EXPECT_EQ(signs(picture) > 0, c.signShown);
    if (c.signShown) {
      // At the now-playing row's right end, centred in it.
      EXPECT_EQ(picture.pixelColor(kW - kEnd - 6, kTop + kCover / 2), sign);
    }
  }
}

TEST(QueueHintDeferral, HintsAskedBeforeTheFirstPaintShowAfterItForTheirFullTime) {
  struct Case {
    const char* name;
    bool songBubble;
  };
  for (const Case c : {Case{"general", false}, Case{"song", true}}) {
    SCOPED_TRACE(c.name);
    QueueCanvas fresh;  // a queue never painted
    if (c.songBubble)
      fresh.view->ShowHint(QStringLiteral("Added"), fresh.current, false, 10000);
    else
      fresh.view->ShowHint(QStringLiteral("t"), QStringLiteral("x"), QStringLiteral("0"), 10000);
    EXPECT_FALSE(fresh.view->IsHintVisible());
    fresh.firstPaint();
    const QImage picture = fresh.shot(c.name);
    ASSERT_TRUE(fresh.view->IsHintVisible());
    EXPECT_EQ(fresh.view->CurrentHint().songBubble, c.songBubble);
    EXPECT_GT(fresh.view->HintTimer().remainingTime(), 9000);
    // The bubble's corners below its title line (the title's glyphs vary with the font).
    for (const QPoint& p : inside(QRect(QPoint(30, 200), QPoint(369, 539))))
      EXPECT_TRUE(dark(picture.pixelColor(p))) << p.x() << "," << p.y();
  }
}

TEST_F(QueuePainting, MissingHintPictureLeavesTheBubble) {
  firstPaint();
  view->ShowHint(QStringLiteral("t"), QStringLiteral("x"), data.file(QStringLiteral("none.png")), 10000);
  EXPECT_TRUE(view->IsHintVisible());
  EXPECT_FALSE(view->HintBitmap().isNull());
  EXPECT_TRUE(dark(shot().pixelColor(200, 400)));
}

// The lines a bubble's message was drawn on, and whether each fitted its box.
class BubbleLines : public TextDrawingProbe {
 public:
  explicit BubbleLines(QString message) : message_(std::move(message)) {}
  void TextDrawn(const QString& given, const QString& drawn, const QRectF& box, const QFont& font,
                 const QPaintDevice* device) override {
    // The shadow, then the text: one line. The rows painted with the bubble are not its lines.
    if (seen.contains(given) || !message_.contains(given)) return;
    seen << given;
    drawnLines << drawn;
    fitted = fitted && QFontMetricsF(font, device).horizontalAdvance(drawn) <= box.width();
  }
  QStringList seen, drawnLines;
  bool fitted = true;

 private:
  QString message_;
};

TEST_F(QueuePainting, AMessageWiderThanTheBubbleGoesOnMoreLinesAndAWordWiderThanItIsCut) {
  struct Case {
    const char* text;
    int lines;  // 0: one word, cut
  };
  const Case cases[] = {
      {"Song already in the queue...", 1},
      {"Please try again when this song has finished, then pick it once more", 3},
      {"Supercalifragilisticexpialidociousandthensomemoreletters", 0},
  };
  firstPaint();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    BubbleLines lines{QString::fromLatin1(c.text)};
    view->SetTextProbe(&lines);
    view->ShowHint(QStringLiteral("Queue information!"), QString::fromLatin1(c.text), QStringLiteral("0"),
                   10000);
    view->SetTextProbe(nullptr);
    EXPECT_TRUE(lines.fitted);
    if (c.lines == 0) {
      ASSERT_EQ(lines.drawnLines.size(), 1);
      EXPECT_TRUE(lines.drawnLines.first().endsWith(QChar(0x2026)));
    } else {
      EXPECT_EQ(lines.drawnLines.size(), c.lines);
      EXPECT_EQ(lines.drawnLines.join(QLatin1Char(' ')).toStdString(), c.text) << "no word lost or cut";
    }
  }
}

TEST_F(QueuePainting, SongBubbleCoverSize) {
  firstPaint();
  EXPECT_EQ(view->SongHintCoverSize(), 265);
}

// --- Row texts ---------------------------------------------------------------------------------

TEST(QueueRowTexts, RowLines) {
  TSong song(QStringLiteral("Title"), QStringLiteral("Artist"), QStringLiteral("Album"),
             QStringLiteral("/m/a.mp3"), QStringLiteral("Rock"), QStringLiteral("0000"), QStringLiteral("1"),
             QStringLiteral("Pop"), 211, 2);
  TSong hundredMinutes(QStringLiteral("Long"), QStringLiteral("Band"), QStringLiteral("Album"),
                       QStringLiteral("/m/b.mp3"), QStringLiteral("Jazz"), QStringLiteral("1999"),
                       QStringLiteral("1"), QStringLiteral("Pop"), 6000, 0);
  struct Case {
    const char* name;
    const TSong& song;
    QueueRowText::Options options;
    QString count;
    QueueRowText::Texts expected;
  };
  using O = QueueRowText::Options;
  const Case cases[] = {
      {"compact", song, O{true, false, true, true, 0, 0}, "7", {"1) Title", "Artist [03:31]", "", "", ""}},
      {"compact long",
       hundredMinutes,
       O{true, false, false, false, 4, 0},
       "",
       {"5) Long", "Band [100:00]", "", "", ""}},
      {"full, no year",
       song,
       O{false, false, true, true, 0, 0},
       "-",
       {"1) Title", "", "Genre :\nYear :\nPlay count :", "Rock\n-\n-", "03:31"}},
      {"full long",
       hundredMinutes,
       O{false, false, true, false, 1, 0},
       "",
       {"2) Long", "", "Genre :\nYear :", "Jazz\n1999", "100:00"}},
      {"count only",
       song,
       O{false, false, false, true, 0, 0},
       "12",
       {"1) Title", "", "Play count :", "12", ""}},
      {"now playing",
       song,
       O{false, true, true, false, 0, 65},
       "",
       {"Title", "", "Genre :\nYear :", "Rock\n-", "01:05"}},
      {"no details", song, O{false, false, false, false, 2, 0}, "", {"3) Title", "", "", "", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QueueRowText::Texts t = QueueRowText::Of(c.song, c.options, c.count);
    EXPECT_EQ(t.caption, c.expected.caption);
    EXPECT_EQ(t.compactLine, c.expected.compactLine);
    EXPECT_EQ(t.labels, c.expected.labels);
    EXPECT_EQ(t.values, c.expected.values);
    EXPECT_EQ(t.time, c.expected.time);
  }
}

TEST(QueueRowTexts, PlayCountAndTotal) {
  EXPECT_EQ(QueueRowText::PlayCount(false, QString()), "-");
  EXPECT_EQ(QueueRowText::PlayCount(true, QStringLiteral("abc")), "-");
  EXPECT_EQ(QueueRowText::PlayCount(true, QStringLiteral("00042")), "42");
  EXPECT_EQ(QueueRowText::Total(0), "00:00:00");
  EXPECT_EQ(QueueRowText::Total(3723), "01:02:03");
}

// The values keep their design column while the labels fit before it; a scaled-up label font
// moves them right of the widest label instead of over it.
TEST(QueueRowTexts, ValuesStartAfterTheWidestLabel) {
  const QString labels = QueueRowText::Labels(true, true);
  for (int pixels : {11, 15, 22, 40}) {
    SCOPED_TRACE(pixels);
    QFont font(QStringLiteral("Arial"));
    font.setBold(true);
    font.setPixelSize(pixels);
    const QFontMetrics metrics(font);
    int widest = 0;
    for (const QString& label : labels.split(QLatin1Char('\n')))
      widest = std::max(widest, metrics.horizontalAdvance(label));
    const int column = QueueRowText::ValueColumn(labels, metrics, 5, 75);
    EXPECT_GT(column, 5 + widest);
    if (5 + widest + 5 <= 75) {
      EXPECT_EQ(column, 75);
    }
  }
  EXPECT_EQ(QueueRowText::ValueColumn(QString(), QFontMetrics(QFont()), 5, 75), 75);
}

// Counts the frames that reach the screen: every frame the queue composes is shown by a paint.
class PaintCounter : public QObject {
 public:
  int paints = 0;

 protected:
  bool eventFilter(QObject* /*watched*/, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    return false;
  }
};

// The paints over count ticks of the queue's paint timer.
int paintsOver(TMyQueue& view, PaintCounter& counter, int count) {
  counter.paints = 0;
  for (int i = 0; i < count; ++i) view.PaintTimerFired();
  return counter.paints;
}

// The paint tick composes a frame only when something it shows has changed: a settled queue
// keeps its frame, a change shows at the next tick, and scrolling rows move on every tick.
TEST_F(QueuePainting, TickPaintsOnlyWhatChanged) {
  host.secondsLeft = 200;
  firstPaint();
  songs(3);
  PaintCounter counter;
  view->installEventFilter(&counter);
  const auto ticks = [&](int count) { return paintsOver(*view, counter, count); };
  ticks(2);  // the rows find their place
  struct Case {
    const char* name;
    std::function<void()> change;
    int paintsOnTheNextTick;
    int paintsWhileSettled;  // over the five ticks after
  };
  const QList<Case> cases = {
      {"nothing", [] {}, 0, 0},
      {"the playing song's time left", [&] { --host.secondsLeft; }, 1, 0},
      {"another song playing", [&] { current = makeSong(QStringLiteral("next")); }, 1, 0},
      {"a queued song retitled", [&] { queue->Songs()[1]->SetTitle(QStringLiteral("renamed")); }, 1, 0},
      {"a queued song rated", [&] { queue->Songs()[2]->SetRating(4); }, 1, 0},
      {"rows that always scroll", [&] { view->AlwaysScroll = true; }, 1, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.change();
    EXPECT_EQ(ticks(1), c.paintsOnTheNextTick);
    EXPECT_EQ(ticks(5), c.paintsWhileSettled);
  }
  view->removeEventFilter(&counter);
}

// While the playing song's time left stands still (the music paused) the tick slows to a second,
// yet goes on to see the music go on; the time moving again or a queued song brings back its pace.
TEST_F(QueuePainting, TheTickSlowsWhileTheTimeLeftStandsStill) {
  host.secondsLeft = 200;
  firstPaint();
  songs(2);
  const int normal = view->PaintInterval();
  const auto paceAfter = [&](int ticks) {
    for (int i = 0; i < ticks; ++i) view->PaintTimerFired();
    return view->PaintTimer().interval();
  };
  EXPECT_EQ(paceAfter(TMyQueue::kTicksBeforeStill - 1), normal);
  EXPECT_EQ(paceAfter(2), TMyQueue::kStillTickMs);
  EXPECT_TRUE(view->TickHasWork());
  --host.secondsLeft;
  EXPECT_EQ(paceAfter(1), normal);
  EXPECT_EQ(paceAfter(TMyQueue::kTicksBeforeStill + 1), TMyQueue::kStillTickMs);
  showSongs({makeSong(QStringLiteral("queued"))});
  EXPECT_EQ(view->PaintTimer().interval(), normal);
}

// The rows' covers count as what the queue shows: a cover deleted or the cache emptied shows at
// the next tick, while a cover the cache merely renders or lets go leaves the frame as it is.
TEST_F(QueuePainting, TickPaintsWhenTheCoversShownChange) {
  TCoverHandler covers;
  view->CoverHandler = &covers;
  firstPaint();
  songs(3);
  PaintCounter counter;
  view->installEventFilter(&counter);
  const auto ticks = [&](int count) { return paintsOver(*view, counter, count); };
  ticks(2);  // the rows find their place
  struct Case {
    const char* name;
    std::function<void()> change;
    int paintsOnTheNextTick;
  };
  const QList<Case> cases = {
      {"nothing", [] {}, 0},
      {"a queued song's covers deleted",
       [&] {
         CoverCacheLock lock(covers);
         covers.DeleteSongCovers(queue->Songs()[1]);
       },
       1},
      {"the cache emptied",
       [&] {
         CoverCacheLock lock(covers);
         covers.ClearCoverCache();
       },
       1},
      {"a cover rendered at another size",
       [&] {
         CoverCacheLock lock(covers);
         covers.GetCover(queue->Songs()[0], 77);
       },
       0},
      {"a queued song's row cover let go",
       [&] {
         CoverCacheLock lock(covers);
         covers.RemoveCover(queue->Songs()[2], view->RowCoverSize());
       },
       0},
      {"a song never shown forgotten",
       [&] {
         CoverCacheLock lock(covers);
         covers.ForgetSongCovers(QStringLiteral("/elsewhere/x.mp3"));
       },
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.change();
    EXPECT_EQ(ticks(1), c.paintsOnTheNextTick);
    EXPECT_EQ(ticks(5), 0) << "a settled queue keeps its frame";
  }
  view->removeEventFilter(&counter);
  view->CoverHandler = nullptr;
}

// A play count is looked up by the song's path in the window's play-count list.
TEST_F(QueuePainting, PlayCountComesFromTheUsageList) {
  TStringListEx<QString> usage;
  usage.AddObject(QStringLiteral("/music/a.mp3"), QStringLiteral("00007"));
  usage.AddObject(QStringLiteral("/music/b.mp3"), QStringLiteral("x"));
  PlayCountIndex index;
  index.SetList(&usage);
  struct Case {
    const char* path;
    const char* shown;
  };
  for (const Case c : {Case{"/music/a.mp3", "7"}, Case{"/music/b.mp3", "-"}, Case{"/music/c.mp3", "-"}}) {
    QString stored;
    const bool found = index.TextOf(QString::fromLatin1(c.path), stored);
    EXPECT_EQ(QueueRowText::PlayCount(found, stored), QString::fromLatin1(c.shown)) << c.path;
  }
}

}  // namespace

namespace {

// A cover cache that hands out flat pictures and notes the sizes asked for.
class FlatCovers : public TCoverHandler {
 public:
  QImage GetCover(const TSongPtr&, int size) override {
    sizes << size;
    return skin::solid(size, size, kCoverColour);
  }
  static inline const QColor kCoverColour{250, 130, 0};
  QList<int> sizes;
};

TEST_F(QueuePainting, CoversComeFromTheCacheAtTheRowAndBubbleSizes) {
  FlatCovers covers;
  firstPaint();
  songs(5);
  view->PaintTimerFired();  // rows placed at 145
  const QPoint rowCover(10 + 2 + 5, 145 + 2 + 5);
  const QPoint nowPlayingCover(10 + 2 + 5, 30 + 20 + 2 + 5);
  EXPECT_NE(shot().pixelColor(rowCover), FlatCovers::kCoverColour);  // no cache: no cover

  view->CoverHandler = &covers;
  view->Paint();
  const QImage picture = shot("covers");
  EXPECT_EQ(picture.pixelColor(rowCover), FlatCovers::kCoverColour);
  EXPECT_EQ(picture.pixelColor(nowPlayingCover), FlatCovers::kCoverColour);
  EXPECT_TRUE(covers.sizes.contains(kCover));

  covers.sizes.clear();
  view->ShowHint(QStringLiteral("Added"), current, false, 10000);
  EXPECT_EQ(covers.sizes.first(), 265);  // the bubble's, before the repaint's row covers
  // Centred in the bubble below its three lines.
  EXPECT_EQ(shot("song bubble").pixelColor(200, 150 + 105 + (390 - 105) / 2), FlatCovers::kCoverColour);
  view->CoverHandler = nullptr;
}

TEST_F(QueuePainting, RowOptionsRebuildTheRowsAtTheirHeight) {
  firstPaint();
  struct Case {
    bool compact;
    int rowHeight;
  };
  for (const Case c : {Case{true, 40}, Case{false, 80}}) {
    view->SetCompactView(c.compact);
    const QImage* row = view->CachedBitmap(TCachedBitmap::NormalRow);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->height(), c.rowHeight) << "compact " << c.compact;
  }
}

TEST_F(QueuePainting, MouseReachesTheWindowOnlyWhenTheQueueIsIdle) {
  firstPaint();
  struct Case {
    const char* name;
    int scanMode;
    bool updating;
    int presses;
  };
  const Case cases[] = {{"idle", 0, false, 1}, {"folder scan", 1, false, 0}, {"update open", 0, true, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int presses = 0;
    int releases = 0;
    const auto down = QObject::connect(view.get(), &TMyQueue::OnMouseDown, [&] { ++presses; });
    const auto up = QObject::connect(view.get(), &TMyQueue::OnMouseUp, [&] { ++releases; });
    LibraryScanMode = c.scanMode;
    if (c.updating) view->BeginUpdate();
    QTest::mousePress(view.get(), Qt::LeftButton, {}, QPoint(100, 300));
    QTest::mouseRelease(view.get(), Qt::LeftButton, {}, QPoint(100, 300));
    if (c.updating) view->EndUpdate();
    LibraryScanMode = 0;
    QObject::disconnect(down);
    QObject::disconnect(up);
    EXPECT_EQ(presses, c.presses);
    EXPECT_EQ(releases, c.presses);
  }
}

}  // namespace
