/*
 * Checks the volume controls from the arithmetic upwards: the conversion between the player's 0 to
 * 65535 scale and a card's own levels, the null mixer that keeps its levels in memory, the ALSA
 * mixer, and the function that chooses between the two. The ALSA tests adapt to the machine, as
 * one needs a sound card and another needs there to be none, and each skips itself otherwise. The
 * choice depends on an environment variable, and its notices and log are shared by the whole
 * process, so a fixture resets them around each test.
 */
#include <gtest/gtest.h>

#include <QByteArray>
#include <chrono>
#include <cstdio>

#include "platform/log/Log.h"
#include "platform/mixer/AlsaMixer.h"
#include "platform/mixer/MakeSoundMixer.h"
#include "platform/mixer/MixerScale.h"
#include "platform/mixer/NullMixer.h"
#include "tests/support/TestEnvironment.h"

namespace {

constexpr MixerElement kAllElements[] = {MixerElement::Master, MixerElement::Pcm, MixerElement::Line,
                                         MixerElement::Capture, MixerElement::Mic};

}  // namespace

TEST(MixerScale, EndsMeetEndsOnEveryRangeAndValuesOutsideAreClamped) {
  const struct Range {
    // Level ranges of different shapes: few steps, many steps, negative ones and one that crosses
    // zero.
    long min, max;
  } ranges[] = {{0, 87}, {0, 31}, {-6400, 0}, {0, 65535}, {0, 1}, {-10239, 400}};
  for (const Range& r : ranges) {
    SCOPED_TRACE(testing::Message() << r.min << ".." << r.max);
    EXPECT_EQ(MixerScale::ToLevel(0, r.min, r.max), r.min);
    EXPECT_EQ(MixerScale::ToLevel(65535, r.min, r.max), r.max);
    EXPECT_EQ(MixerScale::ToLevel(-5, r.min, r.max), r.min);
    EXPECT_EQ(MixerScale::ToLevel(70000, r.min, r.max), r.max);
    EXPECT_EQ(MixerScale::ToValue(r.min, r.min, r.max), 0);
    EXPECT_EQ(MixerScale::ToValue(r.max, r.min, r.max), 65535);
    EXPECT_EQ(MixerScale::ToValue(r.max + 7, r.min, r.max), 65535);
    EXPECT_EQ(MixerScale::ToValue(r.min - 7, r.min, r.max), 0);
    // Every level of the range comes back as itself through the player's scale.
    const long step = (r.max - r.min) / 500 + 1;
    // Ranges less than 500 wide are tried at each level. Wider ones are sampled: 0..65535 moves in
    // steps of 132, which makes 497 checks.
    for (long level = r.min; level <= r.max; level += step)
      ASSERT_EQ(MixerScale::ToLevel(MixerScale::ToValue(level, r.min, r.max), r.min, r.max), level) << level;
  }
  // A range without steps is its only level.
  EXPECT_EQ(MixerScale::ToLevel(40000, 5, 5), 5);
  // Here max equals min, so there is no span to divide by and the value is expected to be 0.
  EXPECT_EQ(MixerScale::ToValue(5, 5, 5), 0);
}

TEST(NullMixer, KeepsLevelsOnItsRangeAndSwitchesPerCardAndElement) {
  NullMixer mixer;
  EXPECT_EQ(mixer.CardCount(), 1);
  EXPECT_EQ(mixer.CardName(0), QStringLiteral("Null Mixer"));
  for (MixerElement element : kAllElements) {
    // The default mixer lacks Line and Capture, and the switches of the elements it has start on.
    const bool present = element == MixerElement::Master || element == MixerElement::Pcm ||
                         element == MixerElement::Mic;
    SCOPED_TRACE(MixerElementName(element).toStdString());
    EXPECT_EQ(mixer.HasElement(0, element), present);
    EXPECT_EQ(mixer.SwitchOn(element), present);
  }
  const struct Case {
    int value;
    long level;
    int readBack;
  } cases[] = {{65535, NullMixer::kLevelTop, 65535}, {0, 0, 0}, {32768, 44, 33144}, {99999, NullMixer::kLevelTop, 65535}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    ASSERT_TRUE(mixer.SetVolume(0, MixerElement::Pcm, c.value));
    EXPECT_EQ(mixer.Level(MixerElement::Pcm), c.level);
    EXPECT_EQ(mixer.Volume(0, MixerElement::Pcm), c.readBack);
  }
  EXPECT_EQ(mixer.Level(MixerElement::Master), 0);  // only the element asked for moved
  ASSERT_TRUE(mixer.SetSwitch(0, MixerElement::Mic, false));
  EXPECT_FALSE(mixer.SwitchOn(MixerElement::Mic));
  EXPECT_TRUE(mixer.SwitchOn(MixerElement::Master));
}

TEST(NullMixer, MadeWithChosenCardsAndElementsRefusesWhatItLacks) {
  NullMixer mixer(3, {MixerElement::Master, MixerElement::Pcm});
  EXPECT_EQ(mixer.CardCount(), 3);
  EXPECT_EQ(mixer.CardName(0), QStringLiteral("Null Mixer"));
  // Names count from 1 while indexes count from 0, and the first card carries no number.
  EXPECT_EQ(mixer.CardName(2), QStringLiteral("Null Mixer 3"));
  ASSERT_TRUE(mixer.SetVolume(2, MixerElement::Master, 65535));
  EXPECT_EQ(mixer.Level(MixerElement::Master, 2), NullMixer::kLevelTop);
  EXPECT_EQ(mixer.Level(MixerElement::Master, 1), 0);
  // One case lacks the element on a card that exists; the others are just past the last card (3
  // cards are 0 to 2) and below the first. Refusal shows as false, nullopt or -1, so it cannot be
  // taken for a volume of 0.
  for (const auto& [card, element] : {std::pair{0, MixerElement::Mic}, std::pair{3, MixerElement::Master},
                                      std::pair{-1, MixerElement::Master}}) {
    SCOPED_TRACE(card);
    EXPECT_FALSE(mixer.HasElement(card, element));
    EXPECT_FALSE(mixer.SetVolume(card, element, 100));
    EXPECT_FALSE(mixer.SetSwitch(card, element, false));
    EXPECT_EQ(mixer.Volume(card, element), std::nullopt);
    EXPECT_EQ(mixer.Level(element, card), -1);
  }
  EXPECT_TRUE(mixer.CardName(3).isEmpty());
  EXPECT_EQ(NullMixer(0, {MixerElement::Master}).CardCount(), 0);
}

TEST(AlsaMixer, WithoutASoundCardEveryCallFailsCleanly) {
  AlsaMixer mixer;
  if (mixer.CardCount() > 0)
    GTEST_SKIP() << "this machine has a sound card";
  // With no cards, even index 0 is out of range.
  for (int card : {0, 1, -1}) {
    SCOPED_TRACE(card);
    EXPECT_TRUE(mixer.CardName(card).isEmpty());
    for (MixerElement element : kAllElements) {
      EXPECT_FALSE(mixer.HasElement(card, element));
      EXPECT_EQ(mixer.Volume(card, element), std::nullopt);
      EXPECT_FALSE(mixer.SetVolume(card, element, 30000));
      EXPECT_FALSE(mixer.SetSwitch(card, element, false));
    }
  }
}

TEST(AlsaMixer, AMasterLevelWrittenBackReadsTheSame) {
  AlsaMixer mixer;
  const int cards = mixer.CardCount();
  int card = 0;
  // Looks for the first card that reports a Master volume. The test is on the optional, so a
  // Master standing at 0 still counts.
  while (card < cards && !mixer.Volume(card, MixerElement::Master))
    ++card;
  if (card == cards)
    GTEST_SKIP() << "no sound card with a Master volume here";
  const std::optional<int> before = mixer.Volume(card, MixerElement::Master);
  ASSERT_TRUE(before.has_value());
  const auto start = std::chrono::steady_clock::now();
  // Writes back the volume just read, so the machine's setting should stay as it was. The time is
  // printed for information and not judged.
  ASSERT_TRUE(mixer.SetVolume(card, MixerElement::Master, *before));
  const auto took = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(mixer.Volume(card, MixerElement::Master), before);
  std::printf("SetVolume on card %d (%s): %lld us\n", card, qPrintable(mixer.CardName(card)),
              static_cast<long long>(std::chrono::duration_cast<std::chrono::microseconds>(took).count()));
}

class MakeSoundMixerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Notices given by an earlier test would suppress the ones expected here, so they are
    // forgotten both before and after.
    ForgetMixerNotices();
    Log::memory().clear();
  }
  void TearDown() override {
    ForgetMixerNotices();
    Log::memory().clear();
  }

  ScopedEnvironmentValue mixerVariable_{"QORVANE_MIXER"};
};

TEST_F(MakeSoundMixerTest, TheEnvironmentChoosesTheNullMixer) {
  const struct Case {
    const char* value;  // null: unset
    // The match is exact: "NULL" in capitals gives the ALSA mixer, just like an unset variable.
    bool null;
  } cases[] = {{nullptr, false}, {"null", true}, {"alsa", false}, {"NULL", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value ? c.value : "unset");
    mixerVariable_.Set(c.value);
    const std::unique_ptr<SoundMixer> mixer = MakeSoundMixer();
    ASSERT_NE(mixer, nullptr);
    EXPECT_EQ(dynamic_cast<NullMixer*>(mixer.get()) != nullptr, c.null);
    EXPECT_EQ(dynamic_cast<AlsaMixer*>(mixer.get()) != nullptr, !c.null);
  }
}

TEST_F(MakeSoundMixerTest, AMissingSoundCardIsLoggedOncePerProcess) {
  mixerVariable_.Set(nullptr);
  // Asked directly, so the test knows which outcome to expect on this machine: one message for
  // three mixers, or none.
  const bool noCard = AlsaMixer().CardCount() == 0;
  for (int made = 0; made < 3; ++made)
    MakeSoundMixer();
  EXPECT_EQ(Log::memory().toText().count(QStringLiteral("Mixer: no sound card found")), noCard ? 1 : 0);
  // The null mixer has its card: it never logs one missing.
  ForgetMixerNotices();
  // The notice has to be forgotten first, or its absence below would merely show that it had
  // already been given.
  Log::memory().clear();
  mixerVariable_.Set("null");
  MakeSoundMixer();
  EXPECT_FALSE(Log::memory().toText().contains(QStringLiteral("no sound card")));
}
