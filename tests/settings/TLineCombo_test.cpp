/*
 * Checks that a TLineCombo turns its device number and line type into one card and one mixer
 * element and touches no other. The tests build a NullMixer, give it to the combo by reference,
 * act through the combo and read the outcome from the mixer, so the mixer has to be declared first
 * and outlive the combo. Volumes go in as 0 to 65535 and arrive as the mixer's own steps, with
 * kLevelTop as the highest. A test that sets no line type works on the master output.
 */
#include "settings/TLineCombo.h"

#include <gtest/gtest.h>

#include "platform/mixer/NullMixer.h"

using LineType = TLineCombo::LineType;

TEST(TLineCombo, DevicesMapOntoCards) {
  NullMixer mixer(3, {MixerElement::Master});
  TLineCombo combo(mixer);
  const struct Case {
    int device;
    // Device 0 is the default and shares card 0 with device 1; from there on the card is the
    // device less one, so device 3 is card 2.
    int card;
  } cases[] = {{0, 0}, {1, 0}, {2, 1}, {3, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.device);
    combo.SetDevice(c.device);
    EXPECT_EQ(combo.Device(), c.device);
    EXPECT_EQ(combo.FixDev(), c.card);
    // The volume lands on that card and no other.
    ASSERT_TRUE(combo.SetVolume(65535));
    for (int card = 0; card < 3; ++card)
      EXPECT_EQ(mixer.Level(MixerElement::Master, card), card == c.card ? NullMixer::kLevelTop : 0) << card;
    // Back to silence before the next row, because devices 0 and 1 land on the same card and a
    // level left over would hide a failure.
    ASSERT_TRUE(combo.SetVolume(0));
  }
}

TEST(TLineCombo, EachLineHasItsTypeNumberAndElement) {
  NullMixer mixer(1, {MixerElement::Master, MixerElement::Pcm, MixerElement::Line, MixerElement::Capture,
                      MixerElement::Mic});
  TLineCombo combo(mixer);
  const struct Case {
    LineType line;
    int number;
    MixerElement element;
  } cases[] = {{LineType::SRC_LINE, 4098, MixerElement::Line},
               {LineType::SRC_MICROPHONE, 4099, MixerElement::Mic},
               {LineType::SRC_WAVEOUT, 4104, MixerElement::Pcm},
               {LineType::DST_ANALOG, 7, MixerElement::Capture},
               {LineType::MasterOutPut, 4, MixerElement::Master}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    combo.SetLineType(c.line);
    EXPECT_EQ(combo.Line(), c.line);
    // In spite of its name SetLine takes nothing here and answers the number of the chosen line.
    EXPECT_EQ(combo.SetLine(), c.number);
    ASSERT_TRUE(combo.SetVolume(65535));
    EXPECT_EQ(mixer.Level(c.element), NullMixer::kLevelTop);
    EXPECT_EQ(combo.GetVolume(), 65535);
    ASSERT_TRUE(combo.SetVolume(0));
    EXPECT_EQ(mixer.Level(c.element), 0);
  }
}

TEST(TLineCombo, TheMicrophoneFollowsItsVolumeAndMute) {
  NullMixer mixer;
  TLineCombo combo(mixer);
  combo.SetLineType(LineType::SRC_MICROPHONE);
  ASSERT_TRUE(combo.SetVolume(30000));
  // A value from the middle fixes the scale, which the two ends cannot do: 30000 must arrive as
  // step 40.
  EXPECT_EQ(mixer.Level(MixerElement::Mic), 40);
  ASSERT_TRUE(combo.SetVolume(65535));
  EXPECT_EQ(mixer.Level(MixerElement::Mic), NullMixer::kLevelTop);
  EXPECT_EQ(combo.GetVolume(), 65535);
  ASSERT_TRUE(combo.SetVolume(0));
  EXPECT_EQ(mixer.Level(MixerElement::Mic), 0);
  EXPECT_EQ(combo.GetVolume(), 0);
  EXPECT_EQ(mixer.Level(MixerElement::Master), 0);

  ASSERT_TRUE(combo.SetVolumeMute(true));
  // Mute and the mixer's switch are opposites: muted means the switch is off. The master switch
  // must stay on.
  EXPECT_FALSE(mixer.SwitchOn(MixerElement::Mic));
  EXPECT_TRUE(mixer.SwitchOn(MixerElement::Master));
  combo.SetMute(false);
  EXPECT_FALSE(combo.Mute());
  EXPECT_TRUE(mixer.SwitchOn(MixerElement::Mic));
  combo.SetMute(true);
  EXPECT_TRUE(combo.Mute());
  EXPECT_FALSE(mixer.SwitchOn(MixerElement::Mic));
}

TEST(TLineCombo, ALineTheCardLacksOrNoCardAtAllFails) {
  NullMixer withoutMic(1, {MixerElement::Master, MixerElement::Pcm});
  NullMixer noCard(0, {MixerElement::Master});
  for (NullMixer* mixer : {&withoutMic, &noCard}) {
    SCOPED_TRACE(mixer->CardCount());
    TLineCombo combo(*mixer);
    // The second mixer does offer Master, so its failure can come only from having no card.
    combo.SetLineType(mixer == &withoutMic ? LineType::SRC_MICROPHONE : LineType::MasterOutPut);
    EXPECT_FALSE(combo.SetVolume(40000));
    EXPECT_FALSE(combo.SetVolumeMute(true));
    // A failed read gives 0, the same as silence; only the setters' false tells the two apart.
    EXPECT_EQ(combo.GetVolume(), 0);
  }
  // Nothing else on the card moved.
  EXPECT_EQ(withoutMic.Level(MixerElement::Master), 0);
  EXPECT_TRUE(withoutMic.SwitchOn(MixerElement::Master));
}

TEST(TLineCombo, SetAllVolumesReachEveryCardAndKeepTheChoice) {
  const struct Case {
    bool master;
    MixerElement element, other;
  } cases[] = {{true, MixerElement::Master, MixerElement::Pcm}, {false, MixerElement::Pcm, MixerElement::Master}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.master);
    NullMixer mixer(3, {MixerElement::Master, MixerElement::Pcm, MixerElement::Mic});
    TLineCombo combo(mixer);
    // Microphone and device 2 are neither the line nor the only card being set, so a choice that
    // was changed and not put back shows at the end.
    combo.SetLineType(LineType::SRC_MICROPHONE);
    combo.SetDevice(2);
    if (c.master)
      combo.SetAllVolMaster(40000);
    else
      combo.SetAllVolMp3(40000);
    for (int card = 0; card < 3; ++card) {
      SCOPED_TRACE(card);
      // 40000 of 65535 arrives as step 53, on all three cards and not just on the chosen one.
      EXPECT_EQ(mixer.Level(c.element, card), 53);
      EXPECT_EQ(mixer.Level(c.other, card), 0);
      EXPECT_EQ(mixer.Level(MixerElement::Mic, card), 0);
    }
    EXPECT_EQ(combo.Line(), LineType::SRC_MICROPHONE);
    EXPECT_EQ(combo.Device(), 2);
  }
}

TEST(TLineCombo, DeviceDescriptionNamesTheDefaultOrTheCard) {
  NullMixer mixer(2, {MixerElement::Master});
  TLineCombo combo(mixer);
  const struct Case {
    // With two cards, 1 and 2 name them, and 9 points past the end and gets the text for an
    // invalid device.
    int device;
    const char* text;
  } cases[] = {{0, "Default Device"}, {1, "Null Mixer"}, {2, "Null Mixer 2"}, {9, "No valid DirectSound Device"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.device);
    combo.SetDevice(c.device);
    EXPECT_EQ(combo.GetDeviceDescription(), QString::fromLatin1(c.text));
    EXPECT_EQ(combo.DeviceDescription(), QString::fromLatin1(c.text));
  }
  // Counts the cards without the default entry, although the devices run from 0 to 2.
  EXPECT_EQ(combo.GetDeviceCount(), 2);
}
