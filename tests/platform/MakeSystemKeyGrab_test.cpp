// Where the application's display is no X11 one (the tests run offscreen), no key is taken from
// other windows, and the log says so once however often the keys are enabled.

#include "platform/keygrab/MakeSystemKeyGrab.h"

#include <gtest/gtest.h>

#include <QGuiApplication>

#include "platform/keygrab/SystemKeyGrab.h"
#include "platform/keygrab/SystemKeySource.h"
#include "platform/keys/KeyHookHandler.h"
#include "platform/log/Log.h"

namespace {

class AllCoinKeys : public SystemKeySource, public KeyHookHandler {
 public:
  QStringList SystemWideKeys() const override { return {QStringLiteral("F11"), QStringLiteral("F1")}; }
  void KeyDown(const QString&, bool& passOn) override {
    ++presses;
    passOn = false;
  }
  int presses = 0;
};

TEST(MakeSystemKeyGrab, WithoutAnX11DisplayNothingIsTakenAndTheLogSaysSoOnce) {
  ASSERT_NE(QGuiApplication::platformName(), QStringLiteral("xcb")) << "the tests run offscreen";
  Log::memory().clear();
  AllCoinKeys keys;
  const std::unique_ptr<SystemKeyGrab> grab = MakeSystemKeyGrab(keys, keys);
  ASSERT_TRUE(grab);
  grab->Enable();
  grab->Refresh();
  grab->Disable();
  grab->Enable();
  EXPECT_EQ(Log::memory().toText().count(QStringLiteral("System-wide coin keys are not available on the <") +
                                         QGuiApplication::platformName() + QStringLiteral("> display")),
            1);
  EXPECT_EQ(keys.presses, 0);
}

}  // namespace
