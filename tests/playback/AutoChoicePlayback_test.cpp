// A song the player chose itself, heard on the "No sound" device: it is admitted without credit
// and plays at the random-playback volume, where a guest's pick of the same file plays at the
// playback volume.

#include <gtest/gtest.h>

#include <QStringList>
#include <memory>

#include "core/OptionCaptions.h"
#include "core/OptionFlags.h"
#include "core/TOptionListModel.h"
#include "playback/AudioValues.h"
#include "playback/AutoChoice.h"
#include "playback/SongStart.h"
#include "playback/TMyQueue.h"
#include "tests/playback/PlayerFixture.h"

namespace {

class AutoChoicePlayback : public PlayerTest {
 protected:
  void SetUp() override {
    PlayerTest::SetUp();
    options = std::make_unique<TOptionListModel>(
        QStringList{OptionCaption::kRandomPlayIfQueueIsEmpty, OptionCaption::kFadeBetweenSongs});
    options->TranslateRows([](const QString& text) { return text; });
    OptionFlags::setProperty(OptionCaption::kRandomPlayIfQueueIsEmpty, true, true);
    OptionFlags::setProperty(OptionCaption::kFadeBetweenSongs, false, true);
    values.SetPosition(AudioValues::Playback, 80);
    values.SetPosition(AudioValues::RandomPlayback, 40);
    // The stream volume is part of the equaliser's work: flat bands, the switch on.
    values.SetEqualizerOn(true);
    values.SetNormalizerOn(false);
    queue->SetCreditMode(true);
    queue->SetCredit(1);
    // The pending list ends in the paint tick's admission once the song is scanned.
    startScanner();
  }

  // The peak the song reaches once it has played a second.
  double playedPeak(const TSongPtr& song) {
    start->handleNormalSong(song);
    output->takeCapture();
    advance(1000);
    return peakOf(output->takeCapture());
  }

  std::unique_ptr<TOptionListModel> options;
};

TEST_F(AutoChoicePlayback, AChosenSongCostsNoCreditAndPlaysAtTheRandomVolume) {
  const QString path = writeSong(QStringLiteral("tone.wav"), 5.0, 0.5, 0.5);
  const TSongPtr tone = std::make_shared<TSong>(QStringLiteral("Tone"), QStringLiteral("Artist"), QStringLiteral("Album"),
                                 path, QStringLiteral("Rock"), QStringLiteral("2001"), QStringLiteral("1"),
                                 QStringLiteral("Pop"), 5, 3);
  library.onlySong = tone;
  start->State().idleHintPending = false;
  choice->handleRandomSong();
  ASSERT_TRUE(waitForScanner());
  admitReady();
  queue->LockSongs();
  ASSERT_EQ(queue->GetQueueCount(), 1);
  EXPECT_EQ(queue->Credit(), 1);
  const TSongPtr chosen = queue->RemoveSongFromQueue();
  queue->UnlockSongs();
  ASSERT_EQ(chosen, tone);
  ASSERT_TRUE(chosen->IsRandomSong());
  const double randomPeak = playedPeak(chosen);
  start->PlayedList().clear();

  // The same file as a guest's pick pays its credit and plays at the playback volume.
  tone->SetRandomSong(false);
  queue->LockSongs();
  ASSERT_TRUE(queue->AddSongToQueue(tone, false, false));
  EXPECT_EQ(queue->Credit(), 0);
  const TSongPtr guests = queue->RemoveSongFromQueue();
  queue->UnlockSongs();
  const double guestPeak = playedPeak(guests);
  ASSERT_GT(guestPeak, 0.1);
  EXPECT_NEAR(randomPeak / guestPeak, 0.5, 0.02);
}

}  // namespace
