// Input that shows on screen: the arrow hover and the enlarged cover of a
// pressed row, on a list skinned with solid colours and grabbed to PNG.

#include <gtest/gtest.h>

#include <QPainter>
#include <QSet>
#include <QTemporaryDir>

#include "controls/TLibrary.h"
#include "core/DisplayNames.h"
#include "library/TCoverHandler.h"
#include "platform/log/Log.h"
#include "tests/controls/BrowseTreeFixture.h"
#include "tests/controls/ListSkinFixture.h"
#include "tests/support/TestEnvironment.h"

namespace {

using namespace skin;

// Draws a cover only for the songs it is told have one; counts its lock depth.
class InputCoverCacheDouble : public TCoverHandler {
 public:
  void Lock() override {
    ++depth;
    TCoverHandler::Lock();
  }
  void Unlock() override {
    --depth;
    TCoverHandler::Unlock();
  }
  QImage DrawCover(const TSongPtr& song, int size, QPainter& surface, QImage& bitmap) override {
    if (!withCover.contains(song->GetFileName())) return QImage();
    surface.fillRect(0, 0, size, size, Qt::yellow);
    return bitmap;
  }
  QSet<QString> withCover;
  int depth = 0;
};

class ListInputPainting : public ::testing::Test {
 protected:
  ListInputPainting() {
    SetFirstLetterToUppercase(false);
    window.resize(800, 800);
    window.show();
    control.setGeometry(0, 0, 400, 400);
    apply(control);
    control.SetBackgroundImage(solid(2000, 2000, kBackground));
    control.SetShowSubItems(false);
    control.CoverHandler = &covers;
  }

  TLibrary& fill(const QList<QStringList>& rows) {
    int n = 0;
    for (const QStringList& songs : rows) {
      const QString row = QStringLiteral("Row %1").arg(n++);
      for (const QString& file : songs)
        control.Tree().AddSong(row, QStringLiteral("album"), makeSong(file, QStringLiteral("Rock")));
    }
    control.Tree().SetSubLibrary(1);
    return *control.Tree().GetCurrentLibrary();
  }

  QImage shot() {
    const QString path = shots.filePath(QStringLiteral("list.png"));
    EXPECT_TRUE(control.grab().save(path));
    return QImage(path).convertToFormat(QImage::Format_ARGB32);
  }

  ScopedDataDir data;
  QTemporaryDir shots;
  QWidget window;
  SkinnedListControl control{&window};
  InputCoverCacheDouble covers;
};

TEST_F(ListInputPainting, MovingOntoTheDownArrowShowsItsHoverPicture) {
  QList<QStringList> rows;
  for (int i = 0; i < 20; ++i) rows << QStringList{QStringLiteral("/m/%1.mp3").arg(i)};
  fill(rows);
  control.moreBelow = true;
  const int w = control.width();
  const int h = control.height();
  const QPoint arrow(w - kRowEnd + (kRowEnd - kArrow) / 2, h - kBand);
  EXPECT_EQ(shot().pixelColor(arrow + QPoint(2, 2)), kDown);

  control.MouseMove({}, false, w - 8, h - 8);
  ASSERT_TRUE(control.DownHover);
  const QImage picture = shot();
  EXPECT_EQ(picture.pixelColor(arrow + QPoint(2, 2)), kDownOver);
  EXPECT_EQ(picture.pixelColor(arrow + QPoint(kArrow - 1, kArrow - 1)), kDownOver);
  EXPECT_NE(picture.pixelColor(arrow + QPoint(kArrow, 2)), kDownOver) << "exactly the arrow's width";
}

TEST_F(ListInputPainting, APressOnACoverEnlargesTheFirstCoverAndTheNextPressOnlyRemovesIt) {
  TLibrary& library = fill({{QStringLiteral("/a/1"), QStringLiteral("/a/2"), QStringLiteral("/a/3")},
                            {QStringLiteral("/b/1"), QStringLiteral("/b/2")}});
  covers.withCover = {QStringLiteral("/a/2"), QStringLiteral("/a/3")};
  shot();  // the first paint measures the skin
  ASSERT_EQ(control.GetTopItemHeight(), kBand);
  int depthWhenChosen = -1;
  QObject::connect(&control, &TQuivListControl::OnSubItemSelected,
                   [&](TQuivListControl*, TQuivListItem*, int, bool) { depthWhenChosen = covers.depth; });

  const int coverX = control.GetNormalItemLeftWidth() + 10;
  const struct {
    int row;
    const char* expected;
  } cases[] = {{1, "/b/2"}, {0, "/a/2"}};
  for (const auto& c : cases) {
    Log::memory().clear();
    const int y = kBand + c.row * kRow + kRow / 2;
    control.MouseDown(Qt::LeftButton, {}, false, coverX, y);
    ASSERT_TRUE(control.RequestedCoverSong) << c.expected;
    EXPECT_EQ(control.RequestedCoverSong->GetFileName(), QString::fromLatin1(c.expected));
    EXPECT_EQ(library.SelectedRow, c.row);
    EXPECT_EQ(depthWhenChosen, 0) << "the cover cache is free before the row is chosen";
    EXPECT_EQ(control.DragBaseY, -1) << "a cover press tracks no drag";
    control.MouseUp(Qt::LeftButton, {}, false, coverX, y);
  }
  EXPECT_FALSE(control.EnlargedCover.isNull()) << "the paint after the release made it";
  EXPECT_EQ(shot().pixelColor(control.width() / 2, control.height() / 2), QColor(Qt::yellow));

  control.MouseDown(Qt::LeftButton, {}, false, 300, 300);
  EXPECT_FALSE(control.RequestedCoverSong);
  EXPECT_EQ(library.SelectedRow, 0) << "the press only removes the cover";
  control.MouseUp(Qt::LeftButton, {}, false, 300, 300);
  EXPECT_TRUE(control.EnlargedCover.isNull());
  EXPECT_NE(shot().pixelColor(control.width() / 2, control.height() / 2), QColor(Qt::yellow));

  const QString log = Log::memory().toText();
  const auto three = log.indexOf(QStringLiteral("TQuivListControl: MouseDown 3"));
  const auto one = log.indexOf(QStringLiteral("TQuivListControl: MouseDown 1"));
  EXPECT_NE(three, -1);
  EXPECT_GT(one, three) << log.toStdString();
  EXPECT_EQ(covers.depth, 0);
}

}  // namespace
