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
#include "tests/playback/AudioEngineFixture.h"
#include "tests/support/ScriptedMediaPlayer.h"

namespace {

class AutoChoicePlayback : public AudioEngineTest {
 protected:
  void SetUp() override {
    AudioEngineTest::SetUp();
    options = std::make_unique<TOptionListModel>(
        QStringList{OptionCaption::kRandomPlayIfQueueIsEmpty, OptionCaption::kFadeBetweenSongs});
    options->TranslateRows([](const QString& text) { return text; });
    OptionFlags::setProperty(OptionCaption::kRandomPlayIfQueueIsEmpty, true, true);
    OptionFlags::setProperty(OptionCaption::kFadeBetweenSongs, false, true);
    values.SetPosition(AudioValues::Playback, 80);
    values.SetPosition(AudioValues::RandomPlayback, 40);
    values.SetEqualizerOn(false);
    values.SetNormalizerOn(false);
    durations.SetSorted(true);
    start = std::make_unique<SongStart>(usage, durations, engine.get(), &values, &player, SongStart::Hooks{});
    queue.CreditMode = true;
    queue.SetCredit(1);

    AutoChoice::Hooks hooks;
    hooks.queueCount = [this] { return queue.GetQueueCount(); };
    hooks.isSongInQueue = [this](const TSongPtr& song) { return queue.IsSongInQueue(song); };
    // The pending list ends in the same admission once the song is scanned.
    hooks.addSongsToQueueDelayed = [this](const QList<TSongPtr>& list, bool atTop, bool creditFree) {
      for (const TSongPtr& song : list) queue.AddSongToQueue(song, atTop, creditFree);
    };
    hooks.randomSong = [this](bool) { return tone; };
    hooks.totalSongCount = [] { return 1; };
    hooks.fileExists = [](const QString& path) { return QFile::exists(path); };
    choice = std::make_unique<AutoChoice>(start->State(), usage, start->PlayedList(), hooks);
  }

  // The peak the song reaches once it has played a second.
  double playedPeak(const TSongPtr& song) {
    start->handleNormalSong(song);
    output->takeCapture();
    advance(1000);
    return peakOf(output->takeCapture());
  }

  std::unique_ptr<TOptionListModel> options;
  AudioValues values;
  ScriptedMediaPlayer player;
  TStringListEx<QString> usage;
  TStringListEx<QString> durations;
  std::unique_ptr<SongStart> start;
  TMyQueue queue;
  TSongPtr tone;
  std::unique_ptr<AutoChoice> choice;
};

TEST_F(AutoChoicePlayback, AChosenSongCostsNoCreditAndPlaysAtTheRandomVolume) {
  const QString path = writeSong(QStringLiteral("tone.wav"), 5.0, 0.5, 0.5);
  tone = std::make_shared<TSong>(QStringLiteral("Tone"), QStringLiteral("Artist"), QStringLiteral("Album"),
                                 path, QStringLiteral("Rock"), QStringLiteral("2001"), QStringLiteral("1"),
                                 QStringLiteral("Pop"), 5, 3);
  start->State().idleHintPending = false;
  choice->handleRandomSong();
  ASSERT_EQ(queue.GetQueueCount(), 1);
  EXPECT_EQ(queue.Credit(), 1);
  const TSongPtr chosen = queue.RemoveSongFromQueue();
  ASSERT_EQ(chosen, tone);
  ASSERT_TRUE(chosen->IsRandomSong());
  const double randomPeak = playedPeak(chosen);
  start->PlayedList().clear();

  // The same file as a guest's pick pays its credit and plays at the playback volume.
  tone->SetRandomSong(false);
  ASSERT_TRUE(queue.AddSongToQueue(tone, false, false));
  EXPECT_EQ(queue.Credit(), 0);
  const double guestPeak = playedPeak(queue.RemoveSongFromQueue());
  ASSERT_GT(guestPeak, 0.1);
  EXPECT_NEAR(randomPeak / guestPeak, 0.5, 0.02);
}

}  // namespace
