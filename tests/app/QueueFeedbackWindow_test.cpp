// A guest's pick answered where the guest looks: the queue's bubble on the window's own picture,
// for the time the venue set, after an accepted pick and after a refused duplicate.

#include <gtest/gtest.h>

#include <QImage>

#include "mainwindow/TMainForm.h"
#include "playback/TMyQueue.h"
#include "tests/app/ShippedSkinWindowFixture.h"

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

}  // namespace
