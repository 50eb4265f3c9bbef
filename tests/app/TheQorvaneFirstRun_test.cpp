// Two starts of the real program: the first applies the standard option set
// and ends the first run on disk as soon as the player is ready, so the second
// loads the skin and keeps the equaliser bands and options the operator chose
// in between, with no option set applied again.

#include "core/OptionCaptions.h"
#include "core/ProcessValues.h"
#include "settings/OptionPresets.h"
#include "tests/app/ReadyPlayerRun.h"

class TheQorvaneFirstRun : public ReadyPlayerRun {
 protected:
  // A fresh data folder that knows only its one music root of two songs.
  void SetUp() override {
    ship({QStringLiteral("skins/The Qorvane.zip"), QStringLiteral("skins/Retro.zip"), QStringLiteral("Icons.zip")});
    writeRootAndSettings({QStringLiteral("Alive.mp3"), QStringLiteral("Bright.mp3")});
  }
};

TEST_F(TheQorvaneFirstRun, TheSecondStartKeepsTheChosenSkinBandsAndOptions) {
  runUntilReady();
  {
    const IniDocument first = settings();
    EXPECT_FALSE(first.readBool(QStringLiteral("FirstTimeEver"), QStringLiteral("FirstTime"), true));
    EXPECT_EQ(first.readString(QStringLiteral("TMainForm"), QStringLiteral("InfoVersion"), QString()),
              QString::number(NewsVersion));
    const QString log = logText(folders);
    EXPECT_TRUE(log.contains(QStringLiteral("Application Ready")));
    // The standard set, in the first layout (covers in the library itself).
    for (const auto& [caption, on] : OptionPresets::Standard(7))
      EXPECT_EQ(first.readString(QStringLiteral("PropertyList"), caption + QStringLiteral("_On"), QString()),
                on ? QStringLiteral("1") : QStringLiteral("0"))
          << qPrintable(caption);
    EXPECT_EQ(first.readString(QStringLiteral("SettingsForm"), QStringLiteral("QueueSize"), QString()), "5");
    EXPECT_EQ(first.readString(QStringLiteral("SettingsForm"), QStringLiteral("FadeBar_Position"), QString()), "4");
    EXPECT_EQ(first.readString(QStringLiteral("SettingsForm"), QStringLiteral("OverlapBar_Position"), QString()),
              "-4");
    EXPECT_TRUE(log.contains(QStringLiteral("Settings: Standard settings")));
    // Applied before the first showing: no option's effect ran, so no rebuild and no restart.
    EXPECT_FALSE(log.contains(QStringLiteral("Settings: Changing property")));
    EXPECT_FALSE(log.contains(QStringLiteral("Settings: Restarting")));
  }

  // The operator's choices between the runs.
  const QStringList bands = {QStringLiteral("Slider80_Position"),  QStringLiteral("Slider170_Position"),
                             QStringLiteral("Slider310_Position"), QStringLiteral("Slider600_Position"),
                             QStringLiteral("Slider1k_Position"),  QStringLiteral("Slider3k_Position"),
                             QStringLiteral("Slider6k_Position"),  QStringLiteral("Slider12k_Position"),
                             QStringLiteral("Slider14k_Position"), QStringLiteral("Slider16k_Position")};
  {
    IniDocument chosen = settings();
    chosen.writeString(QStringLiteral("TMainForm"), QStringLiteral("Skin"),
                       QStringLiteral("The Qorvane.zip"));
    for (int i = 0; i < bands.size(); ++i)
      chosen.writeString(QStringLiteral("SettingsForm"), bands.at(i), QString::number(i - 4));
    chosen.writeString(QStringLiteral("PropertyList"), QStringLiteral("____Show clock_On"),
                       QStringLiteral("0"));
    // Off in the standard set: a set applied again would switch it off.
    chosen.writeString(QStringLiteral("PropertyList"), OptionCaption::kShowSearchIcon + QStringLiteral("_On"),
                       QStringLiteral("1"));
    ASSERT_TRUE(chosen.save(folders.data(QStringLiteral("TheQorvane.ini"))));
  }

  runUntilReady();
  EXPECT_TRUE(logText(folders).contains(QStringLiteral("Main: Loading Skin <The Qorvane.zip>")));
  const IniDocument second = settings();
  for (int i = 0; i < bands.size(); ++i)
    EXPECT_EQ(second.readString(QStringLiteral("SettingsForm"), bands.at(i), QString()),
              QString::number(i - 4))
        << qPrintable(bands.at(i));
  EXPECT_EQ(second.readString(QStringLiteral("PropertyList"), QStringLiteral("____Show clock_On"), QString()),
            QStringLiteral("0"));
  EXPECT_EQ(second.readString(QStringLiteral("PropertyList"),
                              OptionCaption::kShowSearchIcon + QStringLiteral("_On"), QString()),
            QStringLiteral("1"));
  EXPECT_FALSE(logText(folders).contains(QStringLiteral("Settings: Standard settings")));
}
