// Off-screen pictures of a list control skinned with solid colours: the
// geometry of the cached bitmaps and of the painted layers, judged by the
// colour found at chosen points of a grabbed PNG.

#include <gtest/gtest.h>

#include <QPainter>
#include <QTemporaryDir>
#include <stdexcept>

#include "core/DisplayNames.h"
#include "library/TCoverHandler.h"
#include "tests/controls/BrowseTreeFixture.h"
#include "tests/controls/ListSkinFixture.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/WidgetPictures.h"

namespace {

using testpictures::at;

using namespace skin;

const QColor kCover{250, 200, 150};

// Counts its lock depth and draws a solid cover, or fails when told to.
class ListCoverCacheDouble : public TCoverHandler {
 public:
  void Lock() override {
    ++depth;
    TCoverHandler::Lock();
  }
  void Unlock() override {
    --depth;
    TCoverHandler::Unlock();
  }
  QImage DrawCover(const TSongPtr&, int size, QPainter& surface, QImage& bitmap) override {
    ++draws;
    depthWhileDrawing = depth;
    sizes.push_back(size);
    if (fail) throw std::runtime_error("unreadable cover");
    surface.fillRect(0, 0, size, size, kCover);
    return bitmap;
  }
  int depth = 0;
  int depthWhileDrawing = -1;
  int draws = 0;
  bool fail = false;
  std::vector<int> sizes;
};

class ListPainting : public ::testing::Test {
 protected:
  ListPainting() {
    window.resize(1200, 1000);
    window.show();
  }

  // Places the control, gives it the skin and its background, which shows it.
  void setUp(int width, int height, const QSet<TSkinPiece>& leftOut = {}) {
    control.setGeometry(0, 0, width, height);
    apply(control, leftOut);
    control.SetBackgroundImage(solid(2000, 2000, kBackground));
  }

  // The control as the window system gets it, through a PNG file.
  QImage shot() {
    const QString path = shots.filePath(QStringLiteral("list.png"));
    EXPECT_TRUE(control.grab().save(path));
    return QImage(path).convertToFormat(QImage::Format_ARGB32);
  }

  int count(const QImage& picture, const QColor& colour, const QRect& area) {
    int found = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
      for (int x = area.left(); x <= area.right(); ++x) found += picture.pixelColor(x, y) == colour;
    }
    return found;
  }

  ScopedDataDir data;
  QTemporaryDir shots;
  QWidget window;
  SkinnedListControl control{&window};
};

TEST_F(ListPainting, TheFrameCarriesOneRowEndMoreThanTheWholeRowsClippedAtTheBottomBand) {
  setUp(250, 250);
  const QImage picture = shot();
  EXPECT_EQ(control.VisibleRowCount, 3);
  for (int y : {46, 96, 146, 196}) {
    EXPECT_EQ(at(picture, 5, y), kRowMark) << "left end at " << y;
    EXPECT_EQ(at(picture, 245, y), kRowMark) << "right end at " << y;
    EXPECT_EQ(at(picture, 5, y + 1), kRowLeft);
    EXPECT_EQ(at(picture, 125, y + 1), kRowBody);
  }
  EXPECT_EQ(at(picture, 5, 45), kTopLeft);
  EXPECT_EQ(at(picture, 125, 45), kTopCenter);
  EXPECT_EQ(at(picture, 245, 45), kTopRight);
  EXPECT_EQ(at(picture, 5, 203), kRowLeft);
  EXPECT_EQ(at(picture, 5, 204), kBackground) << "the last row's end is cut where the bottom band starts";
  EXPECT_EQ(at(picture, 125, 230), kBottomCenter);
  EXPECT_EQ(at(picture, 245, 249), kBottomRight);
}

TEST_F(ListPainting, WithoutAnArrowOrABottomPieceThereIsNoFrameAndNoRow) {
  for (TSkinPiece missing : {TSkinPiece::Up, TSkinPiece::Down, TSkinPiece::BottomLeft,
                             TSkinPiece::BottomCenter, TSkinPiece::BottomRight}) {
    SkinnedListControl bare(&window);
    bare.setGeometry(0, 0, 250, 250);
    apply(bare, {missing});
    bare.SetBackgroundImage(solid(2000, 2000, kBackground));
    const QImage picture = bare.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(bare.CachedBitmap(TCachedBitmap::Frame), nullptr) << int(missing);
    EXPECT_EQ(bare.VisibleRowCount, 0);
    EXPECT_EQ(count(picture, kBackground, picture.rect()), 250 * 250) << "no band, row end or row";
  }
}

TEST_F(ListPainting, WithoutATopLeftPieceTheListStartsAtTheTopAndHasNoTitle) {
  control.SetTitle(QStringLiteral("Queue"));
  setUp(250, 250, {TSkinPiece::TopCategoryLeft});
  const QImage picture = shot();
  EXPECT_EQ(control.TopHeight, 0);
  EXPECT_EQ(control.VisibleRowCount, (250 - kBand) / kRow);
  EXPECT_EQ(at(picture, 5, 0), kRowMark);
  EXPECT_EQ(at(picture, 125, 1), kRowBody);
  EXPECT_EQ(count(picture, kTopCenter, picture.rect()), 0);
}

TEST_F(ListPainting, TheTitleIsDrawnInTheTopBandUnlessItIsEmptyOrZero) {
  const struct {
    const char* title;
    bool drawn;
  } cases[] = {{"", false}, {"0", false}, {"Queue", true}};
  setUp(250, 250);
  const QRect centre(kBandEnd, 0, 250 - 2 * kBandEnd, kBand);
  for (const auto& c : cases) {
    control.SetTitle(QString::fromUtf8(c.title));
    control.DropCachedBitmap(TCachedBitmap::Frame);  // the title is composed with the frame
    control.Paint();
    const QImage picture = shot();
    EXPECT_EQ(count(picture, kTopCenter, centre) < centre.width() * centre.height(), c.drawn) << c.title;
  }
}

TEST_F(ListPainting, TheOverlayLinesItsTopBandUpWithTheFrameAndScalesItsHeight) {
  control.SetPictureOverlay(overlay());
  setUp(250, 250);
  shot();
  const QImage* overlay = control.CachedBitmap(TCachedBitmap::Overlay);
  ASSERT_NE(overlay, nullptr);
  ASSERT_EQ(overlay->size(), QSize(250, 100));
  EXPECT_EQ(overlay->pixelColor(5, 5), QColor(Qt::red));
  EXPECT_EQ(overlay->pixelColor(125, 5), QColor(Qt::green));
  EXPECT_EQ(overlay->pixelColor(245, 45), QColor(Qt::blue));
  EXPECT_EQ(overlay->pixelColor(5, 60), QColor(Qt::white));
  EXPECT_EQ(overlay->pixelColor(245, 99), QColor(Qt::white));

  control.SetScaleFactor(1.0f, 0.75f);
  shot();
  overlay = control.CachedBitmap(TCachedBitmap::Overlay);
  ASSERT_NE(overlay, nullptr);
  EXPECT_EQ(overlay->height(), 75);
  EXPECT_EQ(overlay->pixelColor(125, control.GetTopItemHeight() - 2), QColor(Qt::green));
}

TEST_F(ListPainting, TheEnlargedCoverIsCentredWithItsEdgeFromTheListArea) {
  const struct {
    QSize control;
    int edge;
    QPoint origin;
  } cases[] = {{{500, 400}, 288, {106, 56}}, {{300, 400}, 240, {30, 80}}};
  for (const auto& c : cases) {
    ListCoverCacheDouble cache;
    setUp(c.control.width(), c.control.height());
    control.CoverHandler = &cache;
    control.RequestedCoverSong = makeSong(QStringLiteral("/m/a.mp3"), QStringLiteral("Rock"));
    control.EnlargedCover = QImage();
    control.Paint();
    const QImage picture = shot();
    ASSERT_EQ(cache.sizes, std::vector<int>{c.edge});
    const QRect cover(c.origin, QSize(c.edge, c.edge));
    EXPECT_EQ(at(picture, cover.left(), cover.top()), kCover);
    EXPECT_EQ(at(picture, cover.right(), cover.bottom()), kCover);
    EXPECT_NE(at(picture, cover.left() - 1, cover.top()), kCover);
    EXPECT_NE(at(picture, cover.right() + 1, cover.bottom()), kCover);
    EXPECT_NE(at(picture, cover.left(), cover.bottom() + 1), kCover);
    control.CoverHandler = nullptr;
  }
}

TEST_F(ListPainting, TheCoverCacheIsLockedOnlyWhileItDrawsAndFreedWhenItFails) {
  ListCoverCacheDouble cache;
  setUp(500, 400);
  shot();
  control.CoverHandler = &cache;
  control.RequestedCoverSong = makeSong(QStringLiteral("/m/a.mp3"), QStringLiteral("Rock"));
  cache.fail = true;
  control.Paint();
  EXPECT_EQ(cache.depthWhileDrawing, 1);
  EXPECT_EQ(cache.depth, 0) << "a failed drawing must leave the lock free for the cover thread";
  EXPECT_TRUE(control.EnlargedCover.isNull());

  cache.fail = false;
  cache.depthWhileDrawing = -1;
  control.Paint();
  EXPECT_EQ(cache.draws, 2) << "the next paint tries again";
  EXPECT_EQ(cache.depthWhileDrawing, 1);
  EXPECT_EQ(cache.depth, 0);
  EXPECT_FALSE(control.EnlargedCover.isNull());
  control.Paint();
  EXPECT_EQ(cache.draws, 2) << "a cover once made is not made again";
  control.CoverHandler = nullptr;
}

TEST_F(ListPainting, PageArrowsShowWhereRowsLieBeyondTheVisibleOnes) {
  SetFirstLetterToUppercase(false);
  for (int i = 0; i < 8; ++i) {
    control.Tree().AddSong(QStringLiteral("R%1").arg(i), QStringLiteral("a"),
                           makeSong(QStringLiteral("/m/%1.mp3").arg(i), QStringLiteral("Rock")));
  }
  control.Tree().SetSubLibrary(1);
  setUp(250, 250);
  const struct {
    int scroll;
    bool moreBelow, upHover, downHover;
    QColor up, down;  // invalid: no arrow
  } cases[] = {
      {0, false, false, false, {}, {}},
      {kRow - 1, true, false, false, {}, kDown},
      {kRow, false, false, false, kUp, {}},
      {kRow, true, true, true, kUpOver, kDownOver},
  };
  // Centred in the right end column; the down arrow hangs from the bottom band's top.
  const int arrowLeft = 250 - kRowEnd + (kRowEnd - kArrow) / 2;
  const QRect up(arrowLeft, kBand, kArrow, kArrow);
  const QRect down(arrowLeft, 250 - kBand, kArrow, kArrow);
  for (const auto& c : cases) {
    control.Tree().GetCurrentLibrary()->ScrollPosition = c.scroll;
    control.moreBelow = c.moreBelow;
    control.UpHover = c.upHover;
    control.DownHover = c.downHover;
    control.Paint();
    const QImage picture = shot();
    for (const auto& [area, colour] : {std::pair{up, c.up}, std::pair{down, c.down}}) {
      for (const QColor& arrow : {kUp, kDown, kUpOver, kDownOver}) {
        EXPECT_EQ(count(picture, arrow, area), arrow == colour ? kArrow * kArrow : 0)
            << "scroll " << c.scroll << " more below " << c.moreBelow << " at y " << area.top();
      }
    }
  }
}

TEST_F(ListPainting, TheUpdateScreenDimsTheListAreaOnlyOverAFrame) {
  const struct {
    bool frame;
    QColor listArea;
  } cases[] = {{true, QColor(0, 0, 160 * 75 / 255)}, {false, kBackground}};
  for (const auto& c : cases) {
    SkinnedListControl updating(&window);
    updating.setGeometry(0, 0, 250, 250);
    apply(updating, c.frame ? QSet<TSkinPiece>{} : QSet<TSkinPiece>{TSkinPiece::Up});
    updating.SetBackgroundImage(solid(2000, 2000, kBackground));
    updating.grab();  // the first paint builds the frame
    updating.BeginUpdate();
    const QImage picture = updating.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    const QColor sample = at(picture, 60, 60);
    EXPECT_NEAR(sample.blue(), c.listArea.blue(), 1) << "frame " << c.frame;
    EXPECT_EQ(sample.red(), 0);
    EXPECT_EQ(count(picture, kRowBody, picture.rect()), 0) << "no rows while updating";
    EXPECT_GT(count(picture, QColor(0, 255, 0), picture.rect()), 0) << "the update text";
  }
}

TEST_F(ListPainting, AControlWithoutABackgroundStaysHiddenAndPaintsNothing) {
  control.setGeometry(0, 0, 250, 250);
  apply(control);
  control.grab();
  EXPECT_FALSE(control.isVisible());
  for (int i = 0; i < kCachedBitmapCount; ++i) EXPECT_EQ(control.CompositionCount(TCachedBitmap(i)), 0) << i;
  const QImage picture = control.grab().toImage().convertToFormat(QImage::Format_ARGB32);
  EXPECT_EQ(count(picture, kRowMark, picture.rect()) + count(picture, kTopCenter, picture.rect()), 0);
}

TEST_F(ListPainting, AResizeRebuildsEveryCachedBitmapButTheBackground) {
  control.SetPictureOverlay(overlay());
  setUp(250, 250);
  shot();
  const auto counts = [&] {
    std::vector<int> all;
    for (int i = 0; i < kCachedBitmapCount; ++i) all.push_back(control.CompositionCount(TCachedBitmap(i)));
    return all;
  };
  EXPECT_EQ(counts(), std::vector<int>(kCachedBitmapCount, 1)) << "all nine composed once";

  control.resize(260, 300);
  std::vector<int> expected(kCachedBitmapCount, 2);
  expected[int(TCachedBitmap::Background)] = 1;
  EXPECT_EQ(counts(), expected);
  EXPECT_EQ(control.CachedBitmap(TCachedBitmap::Frame)->size(), QSize(260, 300));
  EXPECT_EQ(control.CachedBitmap(TCachedBitmap::Background)->size(), QSize(250, 250)) << "kept as cut";

  control.SetShowCovers(true);  // no change
  EXPECT_EQ(counts(), expected);
  control.SetShowCovers(false);
  for (int i = 0; i < kCachedBitmapCount; ++i) {
    if (TCachedBitmap(i) != TCachedBitmap::Background && TCachedBitmap(i) != TCachedBitmap::Overlay)
      ++expected[i];
  }
  EXPECT_EQ(counts(), expected) << "the row height changes, the overlay does not";
  control.SetShowCovers(false);
  EXPECT_EQ(counts(), expected);
}

TEST_F(ListPainting, NothingIsComposedWhileUpdating) {
  setUp(250, 250);
  shot();
  control.BeginUpdate();
  control.SetScaleFactor(1.0f, 0.5f);
  EXPECT_EQ(control.CachedBitmap(TCachedBitmap::Frame), nullptr);
  control.EndUpdate();
  ASSERT_NE(control.CachedBitmap(TCachedBitmap::Frame), nullptr);
  EXPECT_EQ(control.VisibleRowCount, (250 - 2 * (kBand / 2)) / (kRow / 2));
}

TEST_F(ListPainting, ATinyScalePaintsWithRowsOfOnePixel) {
  setUp(250, 250);
  control.SetScaleFactor(0.01f, 0.01f);
  const QImage picture = shot();
  EXPECT_EQ(control.RowHeight(), 1);
  EXPECT_EQ(control.VisibleRowCount, 250);
  EXPECT_EQ(picture.size(), QSize(250, 250));
}

TEST_F(ListPainting, TheBackgroundIsThePartOfTheWindowBackgroundBehindTheControl) {
  // Design background: red left half, green right half; the screen is half its size.
  QImage background = solid(400, 200, Qt::red);
  QPainter(&background).fillRect(200, 0, 200, 200, Qt::green);
  control.SetScaleFactor(0.5f, 0.5f);
  const struct {
    int left;
    QColor shown;
  } cases[] = {{10, Qt::red}, {100, Qt::green}};
  for (const auto& c : cases) {
    control.setGeometry(c.left, 20, 50, 50);
    control.SetBackgroundImage(background);
    const QImage picture = shot();
    EXPECT_EQ(count(picture, c.shown, picture.rect()), 50 * 50) << "left " << c.left;
  }
}

TEST_F(ListPainting, AShadowTextHasItsShadowOnlyWithAShadowFont) {
  QFont font(QStringLiteral("Arial"));
  font.setPixelSize(30);
  const struct {
    const QFont* shadowFont;
    bool shadow;
  } cases[] = {{nullptr, false}, {&font, true}};
  for (const auto& c : cases) {
    QImage picture = solid(200, 60, Qt::white);
    {
      QPainter graphics(&picture);
      control.DrawShadowText(graphics, QStringLiteral("Wm"), 0, 0, 200, 60, font, QBrush(Qt::red),
                             c.shadowFont, QBrush(Qt::blue), Qt::AlignCenter);
    }
    EXPECT_GT(count(picture, Qt::red, picture.rect()), 0);
    EXPECT_EQ(count(picture, Qt::blue, picture.rect()) > 0, c.shadow);
  }
}

}  // namespace
