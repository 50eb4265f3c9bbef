// Names of sixty characters in Latin, Cyrillic and CJK letters in the library browser (rows and
// the strip of sub-library names), the song list and the queue (rows and the now-playing block),
// at the skins' design size and at 1920 x 1080: every text is cut with "…" to its box, measured
// with the font's metrics; no text ink falls outside the boxes, past the rows' ends, or on the
// icons, stars and durations that stand at the right of a row.

#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QImage>
#include <QRegion>
#include <QStringList>
#include <algorithm>
#include <functional>
#include <vector>

#include "controls/TLibrary.h"
#include "controls/TQuivLibraryControl.h"
#include "controls/TQuivListItem.h"
#include "controls/TQuivListSubItem.h"
#include "controls/TQuivSongControl.h"
#include "controls/TextDrawingProbe.h"
#include "tests/controls/ListSkinFixture.h"
#include "tests/playback/QueueViewFixture.h"
#include "tests/support/TestEnvironment.h"

namespace listtextfit {

// Every text the probe sees, with its width measured as the painter laid it out.
class TextRecorder : public TextDrawingProbe {
 public:
  struct Draw {
    QString given;
    QString drawn;
    QRectF box;
    qreal widest = 0;  // the widest drawn line
  };
  void TextDrawn(const QString& given, const QString& drawn, const QRectF& box, const QFont& font,
                 const QPaintDevice* device) override {
    const QFontMetricsF metrics(font, device);
    qreal widest = 0;
    for (const QString& line : drawn.split(QLatin1Char('\n')))
      widest = std::max(widest, metrics.horizontalAdvance(line));
    draws.push_back({given, drawn, box, widest});
  }
  std::vector<Draw> draws;
};

struct Script {
  const char* name;
  const char16_t* phrase;
};

struct Screen {
  const char* name;
  float scaleX;
  float scaleY;
};

struct FitCase {
  Script script;
  Screen screen;
};

void PrintTo(const FitCase& c, std::ostream* out) { *out << c.script.name << " at " << c.screen.name; }

// Colours no piece of the skin uses: the kind icon's and the rating star's frames.
const QColor kIconFrame{17, 201, 133};
const QColor kStarFrame{201, 17, 133};
// Two renderings differ only in the texts' colours (0x00BBGGRR): the pixels that differ are ink.
constexpr TColor kInkA = 0x000000FF;
constexpr TColor kInkB = 0x0000FF00;

// A picture that is a frame 3 pixels wide around a transparent middle, so text under it shows.
QImage framed(int size, const QColor& colour) {
  QImage picture(size, size, QImage::Format_ARGB32_Premultiplied);
  picture.fill(Qt::transparent);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      if (x < 3 || y < 3 || x >= size - 3 || y >= size - 3) picture.setPixelColor(x, y, colour);
    }
  }
  return picture;
}

// The bounding rectangles of groups of pixels of exactly one colour, pixels up to reach apart
// counting as one group (so the glyphs of one word, or overlapping stars, make one rectangle).
QList<QRect> groupsOf(const QImage& picture, const QColor& colour, int reach) {
  const int w = picture.width();
  const int h = picture.height();
  const QRgb wanted = colour.rgba();
  std::vector<char> marked(size_t(w) * h, 0);
  for (int y = 0; y < h; ++y) {
    const QRgb* line = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
    for (int x = 0; x < w; ++x) marked[size_t(y) * w + x] = line[x] == wanted ? 1 : 0;
  }
  QList<QRect> groups;
  std::vector<QPoint> pending;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      if (marked[size_t(y) * w + x] != 1) continue;
      QRect bounds(x, y, 1, 1);
      marked[size_t(y) * w + x] = 2;
      pending.push_back({x, y});
      while (!pending.empty()) {
        const QPoint p = pending.back();
        pending.pop_back();
        bounds |= QRect(p, QSize(1, 1));
        for (int ny = std::max(0, p.y() - reach); ny <= std::min(h - 1, p.y() + reach); ++ny) {
          for (int nx = std::max(0, p.x() - reach); nx <= std::min(w - 1, p.x() + reach); ++nx) {
            char& seen = marked[size_t(ny) * w + nx];
            if (seen == 1) {
              seen = 2;
              pending.push_back({nx, ny});
            }
          }
        }
      }
      groups << bounds;
    }
  }
  return groups;
}

class ListTextFit : public ::testing::TestWithParam<FitCase>, public queuetest::QueueViewRig {
 protected:
  ListTextFit() {
    window.resize(scaledX(1024), scaledY(768));
    host.currentSong = [this] { return current; };
    queue->SetHost(host);
  }
  ~ListTextFit() override { queue->SetHost(IdleQueueHost::Instance()); }

  int scaledX(int v) const { return int(GetParam().screen.scaleX * float(v)); }
  int scaledY(int v) const { return int(GetParam().screen.scaleY * float(v)); }

  // Sixty letters of the case's script after a tag that tells the names apart.
  static QString name(const char* tag) {
    const QString phrase = QString::fromUtf16(GetParam().script.phrase);
    QString text = QString::fromLatin1(tag) + QLatin1Char(' ');
    while (text.size() < 60) text += phrase;
    text.truncate(60);
    if (text.endsWith(QLatin1Char(' '))) text[59] = QLatin1Char('.');  // songs drop a closing blank
    return text;
  }

  TSongPtr song(const char* title, const QString& category, bool video, int n, int rating = 5) {
    const QString file = QStringLiteral("/music/%1.%2").arg(n).arg(video ? "mp4" : "mp3");
    return std::make_shared<TSong>(name(title), name("Artist"), name("Album"), file, name("Genre"),
                                   QStringLiteral("2001"), QStringLiteral("01. "), category, 185, rating);
  }

  // The skin of the tests' lists at the case's scale, its fonts in the given ink.
  void skin(TQuivListControl& list, int left, int top, int width, int height) {
    list.setGeometry(scaledX(left), scaledY(top), scaledX(width), scaledY(height));
    list.SetScaleFactor(GetParam().screen.scaleX, GetParam().screen.scaleY);
    skin::apply(list);
    list.SetBackgroundImage(skin::solid(2000, 2000, skin::kBackground));
    ink(list, kInkA);
  }

  static void ink(TQuivListControl& list, TColor colour) {
    const TFontSpec fonts[kListFontCount] = {
        {QStringLiteral("Tahoma"), -16, fsBold, colour}, {QStringLiteral("Tahoma"), -16, fsBold, colour},
        {QStringLiteral("Tahoma"), -18, fsBold, colour}, {QStringLiteral("Tahoma"), -18, fsBold, colour},
        {QStringLiteral("Tahoma"), -16, fsBold, colour}, {QStringLiteral("Tahoma"), -16, fsBold, colour},
        {QStringLiteral("Verdana"), -13, 0, colour},     {QStringLiteral("Verdana"), -13, 0, colour},
        {QStringLiteral("Arial"), -11, fsBold, colour}};
    for (int i = 0; i < kListFontCount; ++i) list.SetListFont(TListFont(i), fonts[i]);
  }

  // One paint in each ink, the first one recorded; what differs between the two is text.
  struct Painted {
    QImage picture;
    std::vector<QPoint> ink;
    std::vector<TextRecorder::Draw> draws;
  };
  static Painted paint(TQuivListControl& list) {
    TextRecorder recorder;
    list.SetTextProbe(&recorder);
    list.Paint();
    list.SetTextProbe(nullptr);
    Painted painted{list.Picture().convertToFormat(QImage::Format_ARGB32), {}, recorder.draws};
    ink(list, kInkB);
    list.Paint();
    const QImage other = list.Picture().convertToFormat(QImage::Format_ARGB32);
    ink(list, kInkA);
    for (int y = 0; y < other.height(); ++y) {
      const QRgb* a = reinterpret_cast<const QRgb*>(painted.picture.constScanLine(y));
      const QRgb* b = reinterpret_cast<const QRgb*>(other.constScanLine(y));
      for (int x = 0; x < other.width(); ++x) {
        if (a[x] != b[x]) painted.ink.push_back({x, y});
      }
    }
    return painted;
  }

  // What holds for every list: each text no wider than its box, the long names cut with "…"
  // (each of mustShow among them), boxes within the rows' (or the bottom band's) ends, all ink
  // inside the boxes and none on the icons, stars and durations.
  static void expectFitted(const TQuivListControl& list, const Painted& painted,
                           const QStringList& mustShow) {
    QStringList shown;
    QRegion boxes;
    // Rows and the bottom band's texts stay between the end pieces.
    const int left = std::min(list.GetNormalItemLeftWidth(), list.GetBottomItemLeftWidth());
    const int right = list.width() - std::min(list.GetNormalItemRightWidth(), list.GetBottomItemRightWidth());
    for (const TextRecorder::Draw& draw : painted.draws) {
      SCOPED_TRACE(draw.given.toStdString());
      EXPECT_LE(draw.widest, draw.box.width() + 0.01) << draw.drawn.toStdString();
      // A shadow lies ShadowOffset to the right of its text's box.
      EXPECT_GE(draw.box.left(), left);
      EXPECT_LE(draw.box.right(), right + list.ShadowOffset);
      boxes += draw.box.toAlignedRect().adjusted(-2, -2, 2, 2);
      // Line by line: the line of a long name keeps its start and ends with "…" (or, with no
      // room at all beside the stars, shows nothing).
      const QStringList given = draw.given.split(QLatin1Char('\n'));
      const QStringList drawn = draw.drawn.split(QLatin1Char('\n'));
      ASSERT_EQ(drawn.size(), given.size()) << draw.drawn.toStdString();
      for (const QString& name : mustShow) {
        for (int i = 0; i < given.size(); ++i) {
          if (!given[i].contains(name)) continue;
          shown << name;
          QString kept = drawn[i];
          for (const QString& ellipsis : {QStringLiteral("\u2026"), QStringLiteral("...")}) {
            if (kept.endsWith(ellipsis)) kept.chop(ellipsis.size());
          }
          EXPECT_TRUE(drawn[i].isEmpty() || kept.size() < drawn[i].size()) << drawn[i].toStdString();
          EXPECT_TRUE(given[i].startsWith(kept)) << drawn[i].toStdString();
        }
      }
    }
    for (const QString& name : mustShow)
      EXPECT_TRUE(shown.contains(name)) << "never drawn: " << name.toStdString();
    EXPECT_FALSE(painted.ink.empty());
    const auto firstInk = [&](const std::function<bool(QPoint)>& wrong) {
      const auto found = std::find_if(painted.ink.begin(), painted.ink.end(), wrong);
      return found == painted.ink.end() ? QString() : QStringLiteral("%1,%2").arg(found->x()).arg(found->y());
    };
    EXPECT_EQ(firstInk([&](QPoint p) { return !boxes.contains(p); }), QString()) << "ink outside the boxes";

    QList<QRect> rightParts = groupsOf(painted.picture, kIconFrame, 1);
    rightParts << groupsOf(painted.picture, kStarFrame, 1);
    rightParts << groupsOf(painted.picture, Qt::white, 4);  // durations, bright letters of the bar
    for (const QRect& part : rightParts) {
      EXPECT_EQ(firstInk([&](QPoint p) { return part.contains(p); }), QString())
          << "text on the part at " << part.x() << "," << part.y() << " " << part.width() << "x"
          << part.height();
    }
  }

  ScopedDataDir data;
  TSongPtr current;
};

TEST_P(ListTextFit, LibraryRowsAndTheStripOfNamesAreCutToTheirBoxes) {
  TQuivLibraryControl library(&window);
  skin(library, 69, 282, 295, 453);
  library.SetShowCovers(true);
  library.SetAlignLeft(false);  // centred: a long name would run out at both ends
  library.SetAllText(name("All"));
  TBrowseTree& tree = library.Tree();
  tree.AddSubLibrary(library.AllText(), -1);
  const QString root = name("Root");
  const QString other = name("Other");
  const char* const artists[] = {"R1", "R2", "R3", "R4", "R5", "R6"};
  int n = 0;
  for (const char* artist : artists) tree.AddSong(name(artist), name("A1"), song("Title", root, false, n++));
  tree.AddSong(name("R1"), name("B1"), song("Title", other, false, n));
  for (int i = 0; i < tree.GetLibraries().Count(); ++i) tree.ShowSubLibrary(i, true);
  tree.SortLibrary();
  tree.SetSubLibrary(tree.GetLibraries().IndexOf(root));
  library.ListChanged();
  window.show();
  library.grab();
  ASSERT_EQ(tree.GetCurrentLibrary()->Items.Count(), 6);

  // The rows and their album, the shown root and its neighbours in the strip.
  const Painted painted = paint(library);
  expectFitted(library, painted, {name("R1"), name("R2"), name("A1"), root, name("All"), other});
  // Above the strip, no text runs into the letter bar's column (wider than the rows' ends here).
  ASSERT_GT(library.LetterBar().CellCount(), 0);
  const int barLeft = library.LetterBarLayout().x;
  ASSERT_LT(barLeft, library.width() - library.GetNormalItemRightWidth());
  for (const TextRecorder::Draw& draw : painted.draws) {
    if (draw.box.top() < library.height() - library.GetBottomItemHeight())
      EXPECT_LE(draw.box.right(), barLeft + library.ShadowOffset) << draw.given.toStdString();
  }
}

TEST_P(ListTextFit, SongTitlesAndDetailLinesLeaveRoomForTheIconAndStars) {
  TQuivSongControl songs(&window);
  skin(songs, 661, 282, 294, 453);
  songs.SetShowClock(false);
  songs.SetAlignLeft(true);
  songs.SetRatings(true);
  songs.SetPictureVideo(framed(32, kIconFrame));
  songs.SetPictureFavorite(framed(24, kStarFrame));
  TQuivListItem row(QStringLiteral("Row"));
  auto* sub = new TQuivListSubItem(QStringLiteral("Sub"));
  const char* const titles[] = {"T1", "T2", "T3", "T4"};
  int n = 0;
  for (const char* title : titles) {
    sub->Songs << song(title, name("Root"), n % 2 == 0, n, n + 2);
    ++n;
  }
  row.SubItems.AddObject(sub->Name, sub);
  songs.SetSongs(&row, 0, false);
  window.show();
  songs.grab();

  expectFitted(songs, paint(songs), {name("T1"), name("T2"), name("Genre")});
  songs.SetSongs(nullptr, 0, false);
}

TEST_P(ListTextFit, QueueRowsAndTheNowPlayingBlockAreCutToTheirBoxes) {
  current = song("Now", name("Root"), true, 100);
  view->ItemWithCoverHeight = 70;
  skin(*view, 381, 282, 262, 453);
  view->NowPlayingTitle.clear();  // a drawn outline, not a text of the rows
  view->SetAlignLeft(true);
  view->SetRatings(true);
  view->SetPictureVideo(framed(32, kIconFrame));
  view->SetPictureFavorite(framed(24, kStarFrame));
  // Five stars leave a queue row of covers no room for its values; one star leaves some.
  showSongs({song("Q1", name("Root"), true, 1, 1), song("Q2", name("Root"), false, 2, 5),
             song("Q3", name("Root"), false, 3, 0)});
  window.show();
  view->grab();
  view->PaintTimerFired();  // places the rows

  expectFitted(*view, paint(*view), {name("Now"), name("Q1"), name("Q2"), name("Artist"), name("Genre")});
}

const Script kScripts[] = {{"Latin", u"Late Night Brass at the Harbour "},
                           {"Cyrillic", u"Поздний вечер у старой гавани "},
                           {"CJK", u"深夜の港で聴く金管楽団の長い歌"}};
const Screen kScreens[] = {{"Design", 1.0f, 1.0f}, {"FullHd", 1.875f, 1.40625f}};

std::vector<FitCase> fitCases() {
  std::vector<FitCase> cases;
  for (const Script& script : kScripts) {
    for (const Screen& screen : kScreens) cases.push_back({script, screen});
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(ScriptsAndScreens, ListTextFit, ::testing::ValuesIn(fitCases()),
                         [](const ::testing::TestParamInfo<FitCase>& info) {
                           return std::string(info.param.script.name) + "_" + info.param.screen.name;
                         });

}  // namespace listtextfit
