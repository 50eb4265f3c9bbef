// The shipped skins as a guest meets them: after the first showing, at the screen sizes venues
// use, in a window and full screen, every visible control lies on the screen and under no other,
// the video area waits hidden, and the queue has room for its rows.

#include <gtest/gtest.h>

#include <QMap>
#include <QTest>
#include <algorithm>
#include <iterator>

#include "controls/TQuivButton.h"
#include "mainwindow/TMainForm.h"
#include "mainwindow/skin/WindowSkin.h"
#include "platform/log/Log.h"
#include "playback/TMyQueue.h"
#include "tests/app/ShippedSkinWindowFixture.h"

namespace {

class ShippedSkinLayout : public ShippedSkinWindowFixture {
 protected:
  // Controls the window lays over one another on purpose: the video area covers the cover and
  // the spectrum while a video plays. No other pair overlaps.
  static bool overlapAllowed(const QString& a, const QString& b) {
    const auto pair = [&](const char* x, const char* y) {
      return (a == QLatin1String(x) && b == QLatin1String(y)) ||
             (a == QLatin1String(y) && b == QLatin1String(x));
    };
    return pair("VideoPanel", "SpectrumPanel1") || pair("VideoPanel", "large cover");
  }

  static void expectNoOverlapsOffScreen(TMainForm& form, const QMap<QString, QRect>& areas) {
    for (auto a = areas.begin(); a != areas.end(); ++a) {
      EXPECT_TRUE(form.rect().contains(a.value()))
          << qPrintable(a.key()) << " at " << a.value().x() << "," << a.value().y() << " "
          << a.value().width() << "x" << a.value().height() << " leaves the screen";
      for (auto b = std::next(a); b != areas.end(); ++b) {
        if (overlapAllowed(a.key(), b.key())) continue;
        EXPECT_FALSE(a.value().intersects(b.value()))
            << qPrintable(a.key()) << " and " << qPrintable(b.key());
      }
    }
  }

  // What a guest sees: the window's visible children and the cover shown inside the window.
  static QMap<QString, QRect> visibleAreas(TMainForm& form) {
    QMap<QString, QRect> areas;
    for (QWidget* child : form.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      if (child->isVisibleTo(&form) && !child->isWindow())
        areas.insert(child->objectName(), child->geometry());
    }
    areas.insert(QStringLiteral("large cover"), form.Skin().LargeCoverBounds());
    return areas;
  }

  static void expectGuestCanUseTheScreen(TMainForm& form) {
    EXPECT_FALSE(form.findChild<QWidget*>(QStringLiteral("VideoPanel"))->isVisibleTo(&form));
    const QMap<QString, QRect> areas = visibleAreas(form);
    for (const char* needed : {"QuivLibraryControl", "Queue", "QuivSongControl", "QuivIconBarControl1",
                               "QuivExitIconBar", "songPositionSlider"}) {
      EXPECT_TRUE(areas.contains(QString::fromLatin1(needed))) << needed << " is shown";
    }
    expectNoOverlapsOffScreen(form, areas);
    TMyQueue* queue = form.queue();
    const QRect rows = queue->ListArea();
    // The now-playing row and the queued rows under it, rows with covers as the venue shows them.
    EXPECT_GE(1 + rows.height() / queue->CalculateItemHeight(), 4)
        << rows.height() << " px of rows " << queue->CalculateItemHeight() << " high";
    EXPECT_GE(rows.height() / queue->GetItemNoCoverHeight(), 5) << "queued rows in the compact view";
    const QRect bubble = queue->StandardBubble();
    EXPECT_TRUE(rows.contains(bubble)) << "the hint bubble lies over the rows";
    EXPECT_GE(bubble.height(), 3 * queue->CalculateItemHeight()) << "the bubble has room for its lines";
  }

  // While a video plays its area covers no list and no bar, and the picture fills the area.
  static void expectVideoBesideTheLists(TMainForm& form) {
    auto* panel = form.findChild<QWidget*>(QStringLiteral("VideoPanel"));
    panel->show();
    expectNoOverlapsOffScreen(form, visibleAreas(form));
    EXPECT_EQ(form.findChild<QWidget*>(QStringLiteral("WMP"))->geometry(), panel->rect());
    panel->hide();
  }
};

TEST_F(ShippedSkinLayout, EveryScreenSizeAndModeLeavesEveryControlReachable) {
  const QSize sizes[] = {{1024, 768}, {1280, 800}, {1366, 768}, {1920, 1080}};
  writeLibrary(
      {QStringLiteral("Alive"), QStringLiteral("Bright"), QStringLiteral("Calm"), QStringLiteral("Dawn")});
  for (const QString& skin : ShippedSkins()) {
    for (const bool windowed : {true, false}) {
      SCOPED_TRACE(
          qPrintable(skin + (windowed ? QStringLiteral(" windowed") : QStringLiteral(" full screen"))));
      chooseSkin(skin);
      CommandLineArgs = windowed ? QStringLiteral("windowed") : QString();
      ApplicationClosing = false;
      Log::memory().clear();
      {
        TMainForm form;
        showAndStart(form);
        ASSERT_EQ(form.IsWindowed(), windowed);
        ASSERT_TRUE(Log::memory().toText().contains(QStringLiteral("Main: Loading Skin <") + skin +
                                                    QLatin1Char('>')));
        for (int i = 0; i < 3; ++i) pickThroughTheLists(form, paths.at(i));
        for (const QSize& size : sizes) {
          SCOPED_TRACE(qPrintable(QStringLiteral("%1 x %2").arg(size.width()).arg(size.height())));
          form.resize(size);
          ASSERT_EQ(form.size(), size);
          expectGuestCanUseTheScreen(form);
          expectVideoBesideTheLists(form);
        }
        form.CleanUp();
      }
      DeleteFactory();
    }
  }
}

// On a 1920 x 1080 screen every shipped skin shows at least five queued rows, with covers,
// beside the now-playing block, and the first of them right under it.
TEST_F(ShippedSkinLayout, FiveQueuedRowsBesideTheNowPlayingBlockAtFullHd) {
  writeLibrary({QStringLiteral("Alive"), QStringLiteral("Bright"), QStringLiteral("Calm"),
                QStringLiteral("Dawn"), QStringLiteral("Echo"), QStringLiteral("Fable"),
                QStringLiteral("Glow")});
  for (const QString& skin : ShippedSkins()) {
    SCOPED_TRACE(qPrintable(skin));
    chooseSkin(skin);
    CommandLineArgs.clear();
    ApplicationClosing = false;
    {
      TMainForm form;
      showAndStart(form);
      form.resize(1920, 1080);
      ASSERT_EQ(form.size(), QSize(1920, 1080));
      for (int i = 0; i < 7; ++i) pickThroughTheLists(form, paths.at(i));
      TMyQueue* queue = form.queue();
      ASSERT_FALSE(queue->CompactView());
      const QRect rows = queue->ListArea();
      EXPECT_GE(rows.height() / queue->RowHeight(), TMyQueue::kFittingRows)
          << rows.height() << " px of rows " << queue->RowHeight() << " high";
      EXPECT_GT(queue->RowCoverSize(), queue->GetItemNoCoverHeight() / 2) << "rows keep a cover";
      QTRY_VERIFY_WITH_TIMEOUT(queue->DisplayedSongs().size() >= 5, 20000);
      queue->PaintTimerFired();
      // No empty band between the block and the rows, nor under the rows while they scroll.
      const int length = int(queue->DisplayedSongs().size()) * queue->RowHeight();
      EXPECT_LE(queue->ListTop, rows.top());
      EXPECT_GE(queue->ListTop + length, std::min(rows.top() + length, rows.top() + rows.height()));
      form.CleanUp();
    }
    DeleteFactory();
  }
}

// The skin a first start loads has buttons for its main commands; each runs its function, and the
// full-screen video one waits hidden for a video.
TEST_F(ShippedSkinLayout, TheDefaultSkinsButtonsRunTheMainCommands) {
  struct Expected {
    const char* function;
    const char* hint;
    bool shown;
  };
  const Expected expected[] = {{"PreviousSongFunction", "Previous song", true},
                               {"PauseFunction", "Pause", true},
                               {"NextSongFunction", "Next song", true},
                               {"FullScreenVideoFunction", "Full screen video", false}};
  Log::memory().clear();
  TMainForm form;
  showAndStart(form);
  ASSERT_TRUE(Log::memory().toText().contains(QStringLiteral("Main: Loading Skin <Retro.zip>")));
  ASSERT_EQ(form.skinButtons.size(), int(std::size(expected)));
  EXPECT_EQ(form.fullScreenVideoButton, form.skinButtons.last());
  for (int i = 0; i < form.skinButtons.size(); ++i) {
    TQuivButton* button = form.skinButtons.at(i);
    const Expected& e = expected[i];
    SCOPED_TRACE(e.function);
    EXPECT_EQ(button->objectName(), QLatin1String(e.function));
    EXPECT_EQ(button->toolTip(), QLatin1String(e.hint));
    EXPECT_EQ(button->isVisibleTo(&form), e.shown);
    // The skin's own pictures, a face for each state, not the icon archive's one stand-in for all.
    for (TButtonFace face : {TButtonFace::Hover, TButtonFace::Pressed, TButtonFace::Disabled}) {
      ASSERT_FALSE(button->Face(face).isNull());
      EXPECT_NE(button->Face(face), button->Face(TButtonFace::Normal));
    }
    if (!e.shown) continue;
    Log::memory().clear();
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    EXPECT_TRUE(Log::memory().toText().contains(
        QStringLiteral("ImgBtnClick: Called with function <%1>").arg(QLatin1String(e.function))));
  }
  form.CleanUp();
}

}  // namespace
