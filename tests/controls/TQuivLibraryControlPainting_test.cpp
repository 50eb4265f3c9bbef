// Off-screen pictures of the library browser on a solid-colour skin: rows and
// their backgrounds, covers, the letter bar, the song-count badge, the short
// list, the update screen and the strip's shading, judged by sampled colours.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QMouseEvent>
#include <QPainter>
#include <QPointingDevice>
#include <QTemporaryDir>
#include <QTest>

#include "controls/CoverCacheLock.h"
#include "controls/TLibrary.h"
#include "controls/TQuivLibraryControl.h"
#include "controls/TQuivListItem.h"
#include "controls/TQuivListSubItem.h"
#include "core/LibraryScanMode.h"
#include "library/TCoverHandler.h"
#include "platform/log/Log.h"
#include "tests/controls/BrowseTreeFixture.h"
#include "tests/controls/ListSkinFixture.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/WidgetPictures.h"

namespace {

using testpictures::at;

using namespace skin;

// These layer colours all differ, and count() compares pixels exactly, so one sampled point tells
// which picture is on top. A new colour here must stay apart from the others and from the skin
// fixture's own.
const QColor kHeader{0, 90, 90};
const QColor kSubRow{90, 0, 90};
const QColor kSubRowLast{90, 90, 0};
const QColor kSelected{200, 100, 0};
const QColor kInactive{0, 100, 200};
const QColor kLetter{255, 255, 255};
const QColor kDim{30, 30, 30};

// Draws one solid colour per song, as listed; a song not listed gets no cover.
class CoverCacheDouble : public TCoverHandler {
 public:
  // A song without an entry makes value() return a default QColor, which is invalid, and the null
  // image stands for "no cover". The size is noted after that check, so sizes lists just the
  // requests that were answered with a picture.
  QImage GetCover(const TSongPtr& song, int size) override {
    const QColor colour = colours.value(song->GetFileName());
    if (!colour.isValid()) return {};
    sizes.push_back(size);
    QImage cover(size, size, QImage::Format_ARGB32_Premultiplied);
    cover.fill(colour);
    return cover;
  }
  QHash<QString, QColor> colours;
  // The control's cover walker can call GetCover from its own thread, so a test reads this under
  // CoverCacheLock.
  std::vector<int> sizes;
};

// Tests call setUp() for size and skin, then fill() for the songs, then shot() for the pixels. The
// controls are children of one window that is larger than each size the tests give them.
class LibraryPainting : public ::testing::Test {
 protected:
  LibraryPainting() {
    window.resize(1200, 1000);
    window.show();
    make();
  }

  // Builds a control with neither size nor skin; setUp() gives it those. A test that wants a fresh
  // control with an empty tree deletes the old one first, since the window would otherwise keep
  // both as children.
  void make() {
    control = new TQuivLibraryControl(&window);
    // Tiny texts, so that sampled points show the layers under them.
    const TFontSpec tiny{QStringLiteral("DejaVu Sans"), -2, 0, 0x00FFFFFF};
    for (int i = 0; i < kListFontCount; ++i) control->SetListFont(TListFont(i), tiny);
    // Set after the loop so that the loop cannot overwrite it: the badge test measures this font's
    // height and needs a text of real size.
    control->SetListFont(TListFont::CountFont,
                         TFontSpec{QStringLiteral("DejaVu Sans"), -11, fsBold, 0x00FFFFFF});
    control->SetShowCovers(false);
    control->CoverHandler = &covers;
  }

  // The lower-case name keeps this from being GoogleTest's SetUp() hook, so each test calls it
  // with the size it needs. The skin fixture's apply() goes first, because the pictures set below
  // replace some pieces of that skin.
  void setUp(int width, int height) {
    control->setGeometry(0, 0, width, height);
    apply(*control);
    control->SetPicture(TSkinPiece::Header, solid(600, kRow, kHeader));
    control->SetPicture(TSkinPiece::SubItemCenter, solid(600, kRow, kSubRow));
    control->SetPicture(TSkinPiece::SubItemCenterLast, solid(600, kRow, kSubRowLast));
    control->SetPicture(TSkinPiece::Select, solid(600, kRow, kSelected));
    control->SetPicture(TSkinPiece::InActive, solid(600, kRow, kInactive));
    // Larger than the control in each test, so the background has the same colour wherever a
    // sample falls.
    control->SetBackgroundImage(solid(2000, 2000, kBackground));
  }

  // Rows named by names in sub-library "All", each with subs sub-items of one song.
  void fill(const QStringList& names, int subs = 1) {
    TBrowseTree& tree = control->Tree();
    tree.AddSubLibrary(QStringLiteral("All"), -1);
    for (const QString& name : names) {
      for (int s = 0; s < subs; ++s) {
        // With name "Alpha" and subs 2 this adds /m/Alpha/0.mp3 under "Sub 0" and /m/Alpha/1.mp3
        // under "Sub 1". Paths have to differ between songs, because the cover double looks
        // colours up by file name.
        tree.AddSong(name, QStringLiteral("Sub %1").arg(s),
                     makeSong(QStringLiteral("/m/%1/%2.mp3").arg(name).arg(s), QStringLiteral("Rock")));
      }
    }
    tree.SortLibrary();
    // The rows are shown through the sub-library named like the genre given to makeSong, not
    // through "All". Its index is looked up by name after the songs are in, so it does not depend
    // on the order of the sub-libraries.
    tree.SetSubLibrary(tree.GetLibraries().IndexOf(QStringLiteral("Rock")));
    // The tree was filled directly, so the control is told here that its rows have changed.
    control->ListChanged();
  }

  // Paint() runs a frame first, so calling this also has a frame's side effects, such as pulling
  // ScrollPosition back into range. The picture goes through a PNG file, which each call
  // overwrites; the returned image is in memory and stays valid.
  QImage shot() {
    control->Paint();
    const QString path = shots.filePath(QStringLiteral("library.png"));
    EXPECT_TRUE(control->grab().save(path));
    return QImage(path).convertToFormat(QImage::Format_ARGB32);
  }

  // QRect's bottom() and right() are the last row and column inside the rectangle, hence the
  // inclusive loops: a 60 by 20 area visits 1200 pixels. The area must lie within the picture,
  // since pixelColor() has no valid answer outside it.
  static int count(const QImage& picture, const QColor& colour, const QRect& area) {
    int found = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
      for (int x = area.left(); x <= area.right(); ++x) found += picture.pixelColor(x, y) == colour;
    }
    return found;
  }

  // The colour of BackgroundBrush laid over the skin's background.
  QColor emptyListColour() const {
    QImage probe(1, 1, QImage::Format_ARGB32_Premultiplied);
    probe.fill(kBackground);
    // The brush is laid over the background rather than read directly, so the result holds for a
    // translucent brush too. The temporary painter ends with this statement, before the pixel is
    // read.
    QPainter(&probe).fillRect(probe.rect(), control->BackgroundBrush());
    return probe.convertToFormat(QImage::Format_ARGB32).pixelColor(0, 0);
  }

  ScopedDataDir data;
  QTemporaryDir shots;
  // Outlives the window: the control and its cover walker use it to the end.
  CoverCacheDouble covers;
  QWidget window;
  // Owned by the window as its child, so the fixture does not delete it. After a test deletes it,
  // make() must set it again before other helpers are used.
  TQuivLibraryControl* control = nullptr;
};

TEST_F(LibraryPainting, RowsStandOneRowHeightApartWithTheirBackgroundsByState) {
  setUp(400, 500);
  fill({"Alpha", "Bravo", "Charlie", "Delta", "Echo", "Foxtrot", "Golf", "Hotel"}, 2);
  TLibrary* library = control->Tree().GetCurrentLibrary();
  library->SelectedRow = 0;
  control->Tree().Toggle(false, false);  // Alpha expands: two sub rows below it
  ASSERT_EQ(library->ExpandedRow, 0);
  // Rows are counted with the expanded sub rows: 0 is Alpha, 1 and 2 are its sub-items, 3 is
  // Bravo. Setting this before the toggle would have expanded a different row.
  library->SelectedRow = 3;  // Bravo
  library->ScrollPosition = 20;
  const QImage picture = shot();

  const int offset = -20;
  const int x = kRowEnd + 1;  // the row body's left end, clear of any text
  // In order: expanded Alpha, its first sub row, its last sub row, selected Bravo, then two plain
  // rows.
  const QColor expected[] = {kHeader, kSubRow, kSubRowLast, kInactive, kRowBody, kRowBody};
  for (int n = 0; n < 6; ++n) {
    const int y = kBand + offset + n * kRow;
    if (y + kRow / 2 < kBand) continue;  // scrolled under the top band
    EXPECT_EQ(at(picture, x, y + kRow / 2), expected[n]) << "row " << n;
    // The edge is checked just where two neighbours differ in colour; the last two rows look alike
    // and would show no step. The limit on y keeps the pixel above the edge out of the top band.
    if (n > 0 && y >= kBand + 1 && expected[n] != expected[n - 1]) {
      EXPECT_NE(at(picture, x, y - 1), at(picture, x, y + 1)) << "row " << n << " starts at " << y;
    }
  }
  EXPECT_EQ(library->ScrollPosition, 20);
}

TEST_F(LibraryPainting, TheScrollPositionIsHeldWithinTheRows) {
  setUp(400, 500);
  fill({"A1", "A2", "A3", "A4", "A5", "A6", "A7", "A8", "A9", "B1"});
  TLibrary* library = control->Tree().GetCurrentLibrary();
  shot();
  const int v = control->VisibleRowCount;
  ASSERT_EQ(v, (500 - 2 * kBand) / kRow);
  // With ten rows and v of them fitting, the furthest scroll is 10 - v rows. At 500 pixels v is 8,
  // so 100000 comes back as 2 * kRow, -30 becomes 0, and 70 is already in range and stays.
  for (auto [set, held] : {std::pair{-30, 0}, std::pair{100000, (10 - v) * kRow}, std::pair{70, 70}}) {
    library->ScrollPosition = set;
    shot();
    EXPECT_EQ(library->ScrollPosition, held) << set;
  }
}

// A selection placed while the browser is updating, after its size changed or
// before its first frame, is scrolled for the rows the next frame shows.
TEST_F(LibraryPainting, ASelectionMadeBeforeTheNextFrameLandsWhereThatFrameShowsIt) {
  // Row 5 tells a stale height from the new one. In "taller" eight rows fit and no scroll is
  // needed, while the old count of three would scroll by three rows. In "shorter" the old count of
  // eight would leave it at 0 and the row out of sight.
  const QStringList ten{"A1", "A2", "A3", "A4", "A5", "A6", "A7", "A8", "A9", "B1"};
  const struct {
    const char* name;
    int paintedHeight;  // 0: no frame before the selection
    int height;
    QStringList rows;
    int row;
    int scroll;  // 8 whole rows fit in 500 pixels, 3 in 250
  } cases[] = {
      {"first frame", 0, 500, {"Orla", "Vid", "Zefra"}, 0, 0},
      {"taller", 250, 500, ten, 5, 0},
      {"shorter", 500, 250, ten, 5, (5 - 3 + 1) * kRow},  // one row above the bottom
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    delete control;
    make();
    control->SetShowSubItems(false);  // as with covers: a row is chosen whole
    if (c.paintedHeight > 0) {
      setUp(400, c.paintedHeight);
      fill(c.rows);
      shot();
      control->BeginUpdate();
      // No frame follows this resize before the selection, so what the last frame worked out still
      // belongs to the old height.
      control->resize(400, c.height);
    } else {
      control->BeginUpdate();
      setUp(400, c.height);
      control->grab();  // the window's first paint: initialised, but no frame while updating
      fill(c.rows);
    }
    control->Tree().SetSelection(c.row, 0);
    control->EndUpdate();
    const QImage picture = shot();

    TLibrary* library = control->Tree().GetCurrentLibrary();
    EXPECT_EQ(library->SelectedRow, c.row);
    EXPECT_EQ(library->ScrollPosition, c.scroll);
    // The middle of the chosen row after scrolling. For "shorter" that is 5 - 3 = 2 rows below the
    // top band, for "taller" 5 rows.
    const QColor drawn = at(picture, kRowEnd + 1, kBand + c.row * kRow - c.scroll + kRow / 2);
    // Either picture of a selected row will do, as this test is about where the row stands.
    EXPECT_TRUE(drawn == kInactive || drawn == kSelected) << drawn.name().toStdString();
  }
}

TEST_F(LibraryPainting, ARowShowsTheCoverOfItsFirstCachedSongElseItsLastAndWarnsOncePerListing) {
  control->ItemWithCoverHeight = 100;
  control->SetShowCovers(true);
  control->SetShowSubItems(false);
  setUp(500, 600);
  fill({"Album", "Bare"}, 1);
  TBrowseTree& tree = control->Tree();
  const QColor songColours[] = {QColor(250, 0, 0), QColor(0, 250, 0), QColor(0, 0, 250)};
  QList<TSongPtr> songs;
  // These join the song that fill() already put into Album. That one has no colour listed, so it
  // can give the row no cover.
  for (int i = 0; i < 3; ++i) {
    TSongPtr song = makeSong(QStringLiteral("/m/album/%1.mp3").arg(i), QStringLiteral("Rock"));
    tree.AddSong(QStringLiteral("Album"), QStringLiteral("Sub 0"), song);
    covers.colours.insert(song->GetFileName(), songColours[i]);
    songs << song;
  }
  // Album's first sub-item now holds its first song and the three; only the
  // second of the three has a cover cached.
  songs[1]->CoverCached = true;
  // Bare holds just 0.mp3, so (10, 10, 10) is the colour its row can show. The double draws it
  // without setting CoverCached, which is why the category is warned about although a cover
  // appears.
  for (int i = 0; i < 2; ++i) {
    const QString bare = QStringLiteral("/m/Bare/%1.mp3").arg(i);
    covers.colours.insert(bare, QColor(10 + i, 10, 10));
  }
  control->ListChanged();
  Log::memory().clear();
  // Many frames before the walker is waited for, so a warning tied to painting would show up as
  // more than one.
  for (int paint = 0; paint < 99; ++paint) control->Paint();
  const int size = control->GetCoverSize();
  const int rh = control->RowHeight();
  // The cover leaves two pixels free above and below in its row, which is where the + 2 in the
  // sample points comes from.
  ASSERT_EQ(size, rh - 4);
  const int x = kRowEnd + 2;
  const int y = kBand + 2;
  // The rows' songs are walked off the window's thread; the rows show their covers once walked.
  const auto warnings = [] {
    return Log::memory().toText().count(QStringLiteral("WARNING: No covers found for category <Bare>"));
  };
  ASSERT_TRUE(QTest::qWaitFor([&] { return warnings() == 1; }, 30000)) << warnings();
  QImage picture;
  ASSERT_TRUE(
      QTest::qWaitFor([&] { return (picture = shot(), at(picture, x, y) == songColours[1]); }, 30000));
  EXPECT_EQ(at(picture, x, y), songColours[1]);
  EXPECT_EQ(at(picture, x + size - 1, y + size - 1), songColours[1]);
  EXPECT_NE(at(picture, x + size, y + size / 2), songColours[1]) << "the cover is GetCoverSize wide";
  EXPECT_NE(at(picture, x + size / 2, y + size), songColours[1]) << "the cover is GetCoverSize high";
  EXPECT_EQ(at(picture, x, y + rh), QColor(10, 10, 10)) << "no cached cover: the only song's cover";
  {
    // The walker may still be adding to sizes from its own thread.
    CoverCacheLock lock(covers);
    EXPECT_EQ(covers.sizes.front(), size);
  }

  const QString log = Log::memory().toText();
  EXPECT_EQ(log.count(QStringLiteral("WARNING: No covers found for category <Bare>")), 1)
      << log.toStdString();
  EXPECT_FALSE(log.contains(QStringLiteral("No covers found for category <Album>")));
  // A new listing starts the search for covers again, so Bare is expected to bring the count to
  // two.
  control->ListChanged();
  shot();
  ASSERT_TRUE(QTest::qWaitFor([&] { return warnings() == 2; }, 30000)) << warnings();
  for (int paint = 0; paint < 5; ++paint) shot();
  EXPECT_EQ(warnings(), 2) << "a new listing warns again, once";
}

// With the real cover cache and a row for each album of an artist (no
// sub-items): a category lacks covers only when none of its songs has one,
// whichever of its albums a row shows and whichever object of a file
// rendered the cover first.
TEST_F(LibraryPainting, NoCoversIsLoggedOnlyForACategoryWithoutAnyCover) {
  QTemporaryDir music;
  const auto songFile = [&](const QString& relative, bool withThumbnail) {
    const QString path = music.filePath(relative);
    QDir().mkpath(QFileInfo(path).path());
    // A single byte holds no embedded picture, so a cover can come from the thumbnail file alone.
    writeFileBytes(path, "x");
    if (withThumbnail) {
      QImage thumbnail(8, 8, QImage::Format_RGB32);
      thumbnail.fill(Qt::red);
      // chopped(4) drops ".mp3", so 1.mp3 gets 1_thumb.jpg beside it.
      EXPECT_TRUE(thumbnail.save(path.chopped(4) + QStringLiteral("_thumb.jpg"), "JPG"));
    }
    return makeSong(path, QStringLiteral("Rock"));
  };
  TCoverHandler realCovers;
  control->CoverHandler = &realCovers;
  control->ItemWithCoverHeight = 100;
  control->SetShowCovers(true);
  control->SetShowSubItems(false);
  setUp(500, 600);
  TBrowseTree& tree = control->Tree();
  tree.AddSubLibrary(QStringLiteral("All"), -1);
  // The bare album sorts first and has a row of its own. Its category must still go without a
  // warning, because the other album under Mixed has a cover.
  tree.AddSong(QStringLiteral("Mixed"), QStringLiteral("A bare album"), songFile("Mixed/Bare/1.mp3", false));
  tree.AddSong(QStringLiteral("Mixed"), QStringLiteral("B covered album"),
               songFile("Mixed/Cover/1.mp3", true));
  tree.AddSong(QStringLiteral("Plain"), QStringLiteral("Album"), songFile("Plain/Album/1.mp3", false));
  const TSongPtr seen = songFile("Seen/Album/1.mp3", true);
  tree.AddSong(QStringLiteral("Seen"), QStringLiteral("Album"), seen);
  {
    // A playlist's own object of the same file had its cover drawn first.
    CoverCacheLock lock(realCovers);
    // Another song object with the same file and the same size as the rows use, so the library's
    // own object did not take part in the first drawing.
    realCovers.GetCover(makeSong(seen->GetFileName(), QStringLiteral("Rock")), control->GetCoverSize());
  }
  tree.SortLibrary();
  tree.SetSubLibrary(tree.GetLibraries().IndexOf(QStringLiteral("Rock")));
  control->ListChanged();
  const TLibrary& rock = *tree.GetCurrentLibrary();
  ASSERT_EQ(rowKeys(&rock),
            (QStringList{"MixedA bare album", "MixedB covered album", "PlainAlbum", "SeenAlbum"}));

  Log::memory().clear();
  control->grab();  // the first paint
  for (int paint = 0; paint < 2; ++paint) control->Paint();
  // The walker looks into the categories in the order their rows asked: once
  // Plain's warning is in, Mixed has been looked into too.
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return Log::memory().toText().contains(QStringLiteral("No covers found for category <Plain>")); },
      30000));
  // More frames after the walker has answered, so that a warning raised late would be in the log
  // read below.
  for (int paint = 0; paint < 2; ++paint) control->Paint();
  const QString log = Log::memory().toText();
  EXPECT_EQ(log.count(QStringLiteral("No covers found for category")), 1) << log.toStdString();
  EXPECT_TRUE(log.contains(QStringLiteral("WARNING: No covers found for category <Plain>")));
  // The control and its walker let go of the cache before it goes.
  control->StopAndWaitForCoverThread();
  // realCovers is a local and goes before the fixture's control does, so the control is handed
  // back the fixture's cache, which outlives it.
  control->CoverHandler = &covers;
}

TEST_F(LibraryPainting, EachLetterIsDrawnBrightOrDimInsideItsCell) {
  setUp(400, 700);
  fill({"Abacus", "Beta", "7 Seas", "Mango"});
  const QImage picture = shot();
  const auto layout = control->LetterBarLayout();
  const int n = control->LetterBar().Count();
  ASSERT_EQ(n, 30);
  EXPECT_EQ(layout.x, 400 - kBandEnd);
  EXPECT_DOUBLE_EQ(layout.y0, kArrow + kBand + 5);
  EXPECT_DOUBLE_EQ(layout.cell, (700 - layout.y0 - kBand - 5) / n);
  const QString letters = control->LetterBar().Letters();
  for (int i = 0; i < n; ++i) {
    // Trimmed by a pixel at the top, with the height rounded down, so that no pixel of a
    // neighbouring letter is counted.
    const QRect cell(layout.x, int(layout.y0 + i * layout.cell) + 1, layout.width, int(layout.cell) - 1);
    // A letter is bright when some row starts with it; "7 Seas" counts under "#".
    const bool bright = QStringLiteral("#ABM").contains(letters.at(i));
    const QString name(letters.at(i));
    EXPECT_EQ(count(picture, kLetter, cell) > 0, bright) << name.toStdString();
    EXPECT_EQ(count(picture, kDim, cell) > 0, !bright) << name.toStdString();
  }
}

TEST_F(LibraryPainting, TheHoverLetterIsDrawnHotInACellTwiceAsHigh) {
  setUp(400, 700);
  fill({"Beta"});
  shot();
  const auto layout = control->LetterBarLayout();
  const int b = 2;
  control->AZBarHover(layout.x + layout.width / 2, int(layout.y0 + (b + 0.5) * layout.cell));
  ASSERT_EQ(control->LetterBar().HoverLetter, b);
  const QImage picture = shot();
  const QColor green(0, 128, 0);
  // Cell 2 has its centre at 2.5 cells, and the double height reaches from 1.5 to 3.5 cells, over
  // half of each neighbour.
  const QRect tall(layout.x, int(layout.y0 + (b - 0.5) * layout.cell), layout.width, int(2 * layout.cell));
  EXPECT_GT(count(picture, green, tall), 0);
  // Equal counts mean that no green lies outside the tall cell.
  EXPECT_EQ(count(picture, green, picture.rect()), count(picture, green, tall));
  EXPECT_EQ(count(picture, kLetter, tall), 0) << "the hot letter replaces the plain one";

  control->AZBarRelease(true);
  EXPECT_EQ(control->LetterBar().HoverLetter, -1);
  EXPECT_EQ(count(shot(), green, tall), 0);
}

TEST_F(LibraryPainting, TheSongCountBadgeEndsBeforeTheRightPieceOnTopOfTheBottomBand) {
  setUp(400, 500);
  fill({"A", "B", "C", "D", "E", "F", "G", "H", "I"});
  const QImage picture = shot();
  const int right = 400 - kBandEnd - 5;
  const int bottom = 500 - kBand;
  // A limit per channel instead of an exact colour, so blended pixels of the badge still count as
  // dark.
  const auto dark = [&](int x, int y) {
    const QColor c = at(picture, x, y);
    return c.red() < 60 && c.green() < 60 && c.blue() < 60;
  };
  const int th = int(QFontMetricsF(control->DrawingFont(TListFont::CountFont)).height());
  EXPECT_TRUE(dark(right - 3, bottom - th / 2));
  EXPECT_FALSE(dark(right + 2, bottom - th / 2));
  EXPECT_TRUE(dark(right - 12, bottom - 2));
  EXPECT_FALSE(dark(right - 12, bottom - th - 3));
}

TEST_F(LibraryPainting, APageArrowDownShowsOnlyWhileRowsRunBeyondThePage) {
  struct Case {
    int rows;
    bool arrow;
  } cases[] = {{2, false}, {20, true}};
  for (const Case& c : cases) {
    delete control;
    make();
    setUp(400, 500);
    QStringList names;
    // Padded to two digits, so the names sort in number order: "Row 02" before "Row 10".
    for (int i = 0; i < c.rows; ++i) names << QStringLiteral("Row %1").arg(i, 2, 10, QLatin1Char('0'));
    fill(names);
    const QImage picture = shot();
    EXPECT_EQ(count(picture, kDown, picture.rect()) > 0, c.arrow) << c.rows;
    if (!c.arrow) {
      const int below = kBand + c.rows * kRow + 10;
      EXPECT_EQ(at(picture, kRowEnd + 1, below), emptyListColour())
          << "the rest of the list is BackgroundBrush";
      EXPECT_EQ(at(picture, 200, 500 - kBand - 40), emptyListColour());
    }
  }
}

TEST_F(LibraryPainting, DuringAnImportOnlyTheUpdateScreenShows) {
  setUp(400, 500);
  fill({"Abacus", "Beta", "Charlie", "Delta", "Echo", "Foxtrot", "Golf", "Hotel", "India"});
  const QImage before = shot();
  const auto layout = control->LetterBarLayout();
  const QRect column(layout.x, int(layout.y0), layout.width, int(30 * layout.cell));
  // Shows that the letters were there before the update; without it the zero counts below would
  // prove nothing.
  ASSERT_GT(count(before, kLetter, column), 0);
  control->BeginUpdate();
  const QImage picture = shot();
  EXPECT_EQ(count(picture, kLetter, column), 0);
  EXPECT_EQ(count(picture, kDim, column), 0);
  // Where the badge and the rows stood: the update screen's fill alone.
  const QRect badge(200, 500 - kBand - 25, 400 - kBandEnd - 5 - 200, 25);
  // Every pixel of the area has to match, so a remnant of the badge or of a row fails the test.
  EXPECT_EQ(count(picture, emptyListColour(), badge), badge.width() * badge.height());
  EXPECT_EQ(count(picture, kRowBody, picture.rect()), 0);
}

TEST_F(LibraryPainting, TheStripIsShadedDarkestAtBothEndsAndClearInTheMiddle) {
  setUp(600, 400);
  fill({"Abacus"});
  const QImage picture = shot();
  // Four pixels into the bottom band, sampled between its two end pieces.
  const int y = 400 - kBand + 4;
  const int left = kBandEnd + 2;
  const int right = 600 - kBandEnd - 3;
  const int middle = left + (600 - 2 * kBandEnd - 4) / 2;
  EXPECT_LT(at(picture, left, y).blue(), 20);
  EXPECT_LT(at(picture, right, y).blue(), 20);
  EXPECT_GT(at(picture, middle, y).blue(), kBottomCenter.blue() - 15);
  // The point halfway to the middle must lie strictly between the end and the middle in
  // brightness, which rules out a hard edge at either place.
  EXPECT_LT(at(picture, (left + middle) / 2, y).blue(), at(picture, middle, y).blue());
  EXPECT_GT(at(picture, (left + middle) / 2, y).blue(), at(picture, left, y).blue());
}

TEST_F(LibraryPainting, AFolderScanShowsFourProgressLinesFromSixTenthsOfTheHeight) {
  setUp(400, 500);
  fill({"Abacus"});
  shot();
  control->BeginUpdate();
  TBrowseTree& tree = control->Tree();
  tree.UpdateArtist = QStringLiteral("WWWW");
  tree.UpdateAlbum = QStringLiteral("WWWW");
  tree.UpdateTitle = QStringLiteral("WWWW");
  tree.UpdateCount = 8888;
  // 300 for this height, so the four lines start at 300, 320, 340 and 360 and end before 380.
  const int top = 500 * 6 / 10;
  const QRect lines(kBandEnd + 10, top, 400 - 2 * kBandEnd - 20, 4 * 20);
  EXPECT_EQ(count(shot(), kLetter, lines), 0) << "an import without a scan shows no lines";
  LibraryScanMode = 1;
  const QImage picture = shot();
  // A global that other tests share, so it is put back as soon as the picture is taken.
  LibraryScanMode = 0;
  for (int line = 0; line < 4; ++line) {
    EXPECT_GT(count(picture, kLetter, QRect(kBandEnd + 10, top + line * 20, 60, 20)), 0) << "line " << line;
  }
  EXPECT_EQ(count(picture, kLetter, QRect(0, top + 80, 400, 20)), 0) << "four lines only";
  EXPECT_EQ(count(picture, kLetter, QRect(0, top - 20, kBandEnd + 9, 100)), 0)
      << "left-aligned after the band";
}

// Presses and releases as the window system delivers them, from a mouse or a touch screen.
void press(QWidget& widget, QPoint at, bool touch) {
  // Made per press: a device outliving the application would crash its end.
  const QPointingDevice touchScreen(
      QStringLiteral("test touch screen"), 1, QInputDevice::DeviceType::TouchScreen,
      QPointingDevice::PointerType::Finger, QInputDevice::Capability::Position, 10, 0);
  // The touch device lives on this stack frame. That works because sendEvent() delivers at once
  // and returns after the widget has handled the event.
  const QPointingDevice* device = touch ? &touchScreen : QPointingDevice::primaryPointingDevice();
  QMouseEvent down(QEvent::MouseButtonPress, at, widget.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                   Qt::NoModifier, device);
  QApplication::sendEvent(&widget, &down);
  // The buttons argument is the state after the event: the left button is named as the cause, and
  // none is held any more.
  QMouseEvent up(QEvent::MouseButtonRelease, at, widget.mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                 Qt::NoModifier, device);
  QApplication::sendEvent(&widget, &up);
}

TEST_F(LibraryPainting, ATouchOnALetterJumpsAndTheSecondLevelTimesOutOnThePaintTimer) {
  control->SetAnimate(true);
  control->TickByHand();            // ticks are stepped here
  control->SetShowSubItems(false);  // a chosen row goes straight to the song list
  setUp(400, 700);
  fill({"Abacus", "Beta", "Cab", "Cat", "Delta", "Echo", "Foxtrot", "Golf", "Hotel", "India", "Juliet",
        "Kilo"});
  shot();
  QStringList chosen;
  QObject::connect(control, &TQuivListControl::OnSubItemSelected,
                   [&](TQuivListControl*, TQuivListItem* row, int, bool) { chosen << row->Name; });
  const auto layout = control->LetterBarLayout();
  const auto cellCentre = [&](int i) {
    return QPoint(layout.x + layout.width / 2, int(layout.y0 + (i + 0.5) * layout.cell));
  };
  const int c = control->LetterBar().Letters().indexOf('C');
  press(*control, cellCentre(c), true);
  EXPECT_EQ(control->LetterBar().OpenFirst, c);
  EXPECT_EQ(control->LetterBar().HoverLetter, -1) << "a lifted finger leaves no hot letter";
  ASSERT_FALSE(chosen.isEmpty());
  EXPECT_EQ(chosen.last(), QStringLiteral("Cab"));
  // Abacus and Beta stand before Cab, so the jump scrolls two rows. The list is long enough to
  // allow it, or the position would be held back.
  EXPECT_EQ(control->Tree().GetCurrentLibrary()->ScrollPosition, 2 * control->RowHeight());

  // Starts at 1 and so runs one tick short of the timeout: the second level must still be open
  // here and close on the next tick.
  for (int tick = 1; tick < AZBar::kTimeoutTicks; ++tick) control->PaintTimerFired();
  EXPECT_EQ(control->LetterBar().OpenFirst, c);
  control->PaintTimerFired();
  EXPECT_EQ(control->LetterBar().OpenFirst, -1);

  press(*control, cellCentre(c), false);
  ASSERT_EQ(control->LetterBar().OpenFirst, c);
  control->BeginUpdate();
  // A tap on another letter would normally change what is open, so an unchanged OpenFirst shows
  // that it was ignored.
  press(*control, cellCentre(control->LetterBar().Letters().indexOf('A')), false);
  EXPECT_EQ(control->LetterBar().OpenFirst, c) << "no taps during an update";
}

}  // namespace
