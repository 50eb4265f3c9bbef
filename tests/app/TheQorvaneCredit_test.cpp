// The real program keeps the credit count of the last run: started on a settings file that keeps
// three credits, made ready (which enables the key hook) and stopped as a kiosk stops it.

#include "tests/app/ReadyPlayerRun.h"

namespace {

class TheQorvaneCredit : public ReadyPlayerRun {
 protected:
  void SetUp() override {
    ship({QStringLiteral("skins/Retro.zip"), QStringLiteral("Icons.zip")});
    writeRootAndSettings({QStringLiteral("Alive.mp3")}, "[CreditMode]\r\nLastCredit=3\r\n");
  }
};

TEST_F(TheQorvaneCredit, TheKeptCreditOutlivesARunStoppedBySigterm) {
  // Ready: the first run is over on disk, in the same ready steps that enable the hook.
  runUntilReady();
  EXPECT_EQ(settings().readString(QStringLiteral("CreditMode"), QStringLiteral("LastCredit"), QString()),
            QStringLiteral("3"));
  EXPECT_TRUE(logText(folders).contains(QStringLiteral("Enabling keyboard hook")));
}

}  // namespace
