// The playback as the product wires it: a guest's pick goes through the admission, the queue's
// scan and paint tick, and the next ticks of the play loop start it through the song start, heard
// on the "No sound" device.

#include <gtest/gtest.h>

#include "core/OptionCaptions.h"
#include "core/OptionFlags.h"
#include "core/TOptionListModel.h"
#include "tests/playback/PlayControlFixture.h"

namespace {

TEST_F(PlayControlTest, AGuestPickAdmittedIsStartedByTheNextTicks) {
  startScanner();
  const TSongPtr pick = song(QStringLiteral("Pick"), 5.0);
  admission->QuivSongControlItemSelected(nullptr, pick, true);
  ASSERT_TRUE(waitForScanner());
  admitReady();
  ASSERT_EQ(queue->Songs(), QList<TSongPtr>{pick});

  loop->PlaySteps();
  EXPECT_EQ(start->CurrentSong(), pick);
  EXPECT_TRUE(queue->Songs().isEmpty());
  EXPECT_EQ(screen.info, QStringLiteral("Artist - Pick"));
  EXPECT_EQ(start->HistoryList(), QList<TSongPtr>{pick}) << "a guest's pick enters the history";
  EXPECT_EQ(start->Counts().IndexOf(pick->GetFileName()), 0) << "and the play counts";
  advance(1000);
  loop->PlaySteps();
  EXPECT_GT(listen(200).first, 0.9 * kAmplitude) << "heard at full level";
  EXPECT_EQ(start->SecondsLeft(), start->State().remainingSeconds);
  EXPECT_GT(start->SecondsLeft(), 2);
}

}  // namespace
