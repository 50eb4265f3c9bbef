// A guest's pick answered where the guest looks: the queue's bubble on the window's own picture,
// for the time the venue set, after an accepted pick and after a refused duplicate.

#include <gtest/gtest.h>

#include <QImage>
#include <QTest>

#include "core/TQuivFactory.h"
#include "library/TCoverHandler.h"
#include "mainwindow/TMainForm.h"
#include "playback/PlayQueue.h"
#include "playback/Player.h"
#include "playback/TMyQueue.h"
#include "tests/app/ShippedSkinWindowFixture.h"
#include "tests/support/SkinFixtures.h"

namespace {

class QueueFeedbackWindow : public ShippedSkinWindowFixture {
 protected:
  static constexpr int kHintMs = 4321;

  // Share of the bubble's place, on the window's grabbed picture, covered in the bubble's near-black.
  static double bubbleShare(TMainForm& form) {
    TMyQueue* queue = form.queue();
    const QRect bubble = queue->StandardBubble().translated(queue->geometry().topLeft());
    const QImage picture = form.grab(bubble).toImage().convertToFormat(QImage::Format_RGB32);
    int dark = 0;
    for (int y = 0; y < picture.height(); ++y) {
      for (int x = 0; x < picture.width(); ++x) {
        const QColor c = picture.pixelColor(x, y);
        if (std::max({c.red(), c.green(), c.blue()}) <= kBubbleMaxChannel) ++dark;
      }
    }
    return picture.isNull() ? 0.0 : double(dark) / (picture.width() * picture.height());
  }
  static constexpr int kBubbleMaxChannel = 24;
};

TEST_F(QueueFeedbackWindow, AnAcceptedPickAndARefusedDuplicateEachShowTheirBubbleForTheirTime) {
  writeLibrary({QStringLiteral("Alive"), QStringLiteral("Bright"), QStringLiteral("Calm")});
  TPropertyStorage::WriteInteger(QStringLiteral("Queue"), QStringLiteral("Show queue information timeout"),
                                 kHintMs);
  // The skin whose lists are tinted blue, so the bubble's near-black tells from the list behind it.
  chooseSkin(QStringLiteral("Retro.zip"));
  TMainForm form;
  showAndStart(form);
  TMyQueue* queue = form.queue();
  queue->HintTimerFired();  // the idle hint of the empty start goes
  const double without = bubbleShare(form);
  ASSERT_LT(without, 0.5) << "the empty queue is not already as dark as the bubble";

  struct Pick {
    const char* what;
    int song;
  };
  const Pick picks[] = {{"accepted pick", 0}, {"refused duplicate", 0}, {"second accepted pick", 1}};
  for (const Pick& pick : picks) {
    SCOPED_TRACE(pick.what);
    pickThroughTheLists(form, paths.at(pick.song));
    ASSERT_TRUE(queue->HintTimer().isActive());
    EXPECT_EQ(queue->HintTimer().interval(), kHintMs);
    EXPECT_GT(bubbleShare(form), 0.8) << "the bubble lies over the queue's rows";
    queue->HintTimerFired();  // its time is up
    EXPECT_LT(bubbleShare(form), 0.5) << "and is gone after it";
  }
  EXPECT_TRUE(Log::memory().toText().contains(QStringLiteral("Showing song already in queue info")));
  form.CleanUp();
}

// The queue caches its rows' covers; a song that leaves the queue takes them out of the cache.
TEST_F(QueueFeedbackWindow, ASongThatLeavesTheQueueTakesItsRowCoverOutOfTheCache) {
  writeLibrary({QStringLiteral("Alive"), QStringLiteral("Bright")});
  writeFileBytes(music.filePath(QStringLiteral("Zefra/Zefra.jpg")),
                 solidPicture(Qt::red, "JPG", QSize(64, 64)));
  TMainForm form;
  showAndStart(form);
  TMyQueue* queue = form.queue();
  PlayQueue& songs = form.Player().Queue();
  pickThroughTheLists(form, paths.at(0));
  ASSERT_TRUE(QTest::qWaitFor([&] { return songs.Songs().size() == 1; }, kWaitMs));
  const TSongPtr pick = songs.Songs().first();
  TCoverHandler* covers = GetFactory()->GetCoverHandler();
  // The queue's rows are drawn with their covers.
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        form.grab();
        return covers->CachedCount(queue->GetCoverSize()) > 0;
      },
      kWaitMs));
  const int cached = covers->CachedCount(queue->GetCoverSize());
  songs.LockSongs();
  songs.RemoveFromQueue(pick);
  songs.UnlockSongs();
  EXPECT_EQ(covers->CachedCount(queue->GetCoverSize()), cached - 1);
  form.CleanUp();
}

}  // namespace
