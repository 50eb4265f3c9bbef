// A writer of a list's font, colour or picture inside an update bracket: the
// frame on show stays as it is until the bracket ends, which shows the change;
// outside a bracket the writer repaints at once. Every list type takes part,
// the queue among them, hence this file's place beside the queue's tests.

#include <gtest/gtest.h>

#include <QImage>
#include <functional>
#include <memory>

#include "controls/TQuivLibraryControl.h"
#include "controls/TQuivSongControl.h"
#include "playback/TMyQueue.h"
#include "tests/controls/ListSkinFixture.h"
#include "tests/support/TestEnvironment.h"

namespace {

struct ListKind {
  const char* name;
  std::function<TQuivListControl*(QWidget*)> make;
};

struct Writer {
  const char* name;
  std::function<void(TQuivListControl&)> write;
};

// Failures name the case, not its bytes.
void PrintTo(const ListKind& kind, std::ostream* os) { *os << kind.name; }
void PrintTo(const Writer& writer, std::ostream* os) { *os << writer.name; }

const ListKind kKinds[] = {
    {"Library", [](QWidget* parent) { return new TQuivLibraryControl(parent); }},
    {"Songs",
     [](QWidget* parent) {
       auto* songs = new TQuivSongControl(parent);
       songs->SetShowClock(false);  // two pictures a second apart would differ by the clock
       return songs;
     }},
    {"Queue", [](QWidget* parent) { return new TMyQueue(parent); }},
};

// Each changes what an empty list shows: the empty text's font, the fill of
// the empty list area, the top band.
const Writer kWriters[] = {
    {"CategoryFont",
     [](TQuivListControl& list) {
       list.SetCategoryFont(TFontSpec{QStringLiteral("DejaVu Sans"), -40, fsBold, 0x000000FF});
     }},
    {"BackgroundColor", [](TQuivListControl& list) { list.SetBackgroundColor(255, 0, 200, 0); }},
    {"TopBandPicture",
     [](TQuivListControl& list) {
       list.SetPicture(TSkinPiece::TopCategoryCenter, skin::solid(100, skin::kBand, QColor(250, 250, 10)));
     }},
};

class ListWriterInUpdateMode : public ::testing::TestWithParam<std::tuple<ListKind, Writer>> {
 protected:
  ListWriterInUpdateMode() {
    window.resize(800, 400);
    window.show();
  }

  // A shown list of the kind, skinned in flat colours, its first paint done.
  TQuivListControl& make(int left) {
    TQuivListControl* list = std::get<0>(GetParam()).make(&window);
    list->TickByHand();
    list->setGeometry(left, 0, 300, 300);
    skin::apply(*list);
    list->SetBackgroundImage(skin::solid(2000, 2000, skin::kBackground));
    shot(*list);
    return *list;
  }

  void write(TQuivListControl& list) { std::get<1>(GetParam()).write(list); }

  static QImage shot(TQuivListControl& list) {
    return list.grab().toImage().convertToFormat(QImage::Format_ARGB32);
  }

  ScopedDataDir data;
  QWidget window;
};

TEST_P(ListWriterInUpdateMode, OutsideABracketTheWriterRepaintsAtOnce) {
  TQuivListControl& list = make(0);
  const QImage before = shot(list);
  write(list);
  EXPECT_NE(shot(list), before);
}

TEST_P(ListWriterInUpdateMode, InsideABracketTheFrameOnShowStaysUntilTheEndShowsTheChange) {
  TQuivListControl& twin = make(400);
  write(twin);
  const QImage changed = shot(twin);

  TQuivListControl& list = make(0);
  list.BeginUpdate();
  list.BeginUpdate();
  const QImage frozen = shot(list);
  write(list);
  EXPECT_EQ(shot(list), frozen) << "painted inside the bracket";
  list.EndUpdate();
  EXPECT_EQ(shot(list), frozen) << "painted at an inner bracket end";
  list.EndUpdate();
  EXPECT_EQ(shot(list), changed);
}

std::string caseName(const ::testing::TestParamInfo<std::tuple<ListKind, Writer>>& info) {
  return std::string(std::get<0>(info.param).name) + std::get<1>(info.param).name;
}

INSTANTIATE_TEST_SUITE_P(Lists, ListWriterInUpdateMode,
                         ::testing::Combine(::testing::ValuesIn(kKinds), ::testing::ValuesIn(kWriters)),
                         caseName);

}  // namespace
