// The keys a system-wide grab holds as the wanted keys change: what is let go, what is taken, and
// that a key the display refused is not tried again until it has left the wanted keys.

#include "platform/keygrab/KeyGrabSet.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <vector>

namespace {

struct Step {
  QStringList wanted;
  QStringList refuse;  // of the keys this step takes, those the display refuses
  QStringList release;
  QStringList grab;
  QStringList held;
};

struct GrabCase {
  const char* name;
  std::vector<Step> steps;
};

class KeyGrabSetTest : public ::testing::TestWithParam<GrabCase> {};

TEST_P(KeyGrabSetTest, EachChangeLetsGoAndTakesTheDifference) {
  KeyGrabSet set;
  int index = 0;
  for (const Step& step : GetParam().steps) {
    SCOPED_TRACE(index++);
    const KeyGrabSet::Change change = set.Update(step.wanted);
    EXPECT_EQ(change.release, step.release);
    EXPECT_EQ(change.grab, step.grab);
    for (const QString& text : step.refuse) set.Refused(text);
    EXPECT_EQ(set.Held(), step.held);
  }
  const QStringList last = set.Held();
  EXPECT_EQ(set.TakeAll(), last);
  EXPECT_TRUE(set.Held().isEmpty());
  // Nothing is held or refused after the end: every wanted key, refused ones too, is taken afresh.
  const QStringList wanted = GetParam().steps.back().wanted;
  QStringList again;
  for (const QString& text : wanted) {
    if (!text.isEmpty() && !again.contains(text)) again << text;
  }
  EXPECT_EQ(set.Update(wanted).grab, again);
}

const QStringList kToggle{QStringLiteral("F11")};
const QStringList kCreditMode{QStringLiteral("F11"), QStringLiteral("F1"), QStringLiteral("F2"),
                              QStringLiteral("F3"), QStringLiteral("F12")};
const QStringList kCoinsAndReset{QStringLiteral("F1"), QStringLiteral("F2"), QStringLiteral("F3"),
                                 QStringLiteral("F12")};

INSTANTIATE_TEST_SUITE_P(
    Changes, KeyGrabSetTest,
    ::testing::Values(GrabCase{"ModeOnTakesTheCoinKeysAndOffLetsThemGo",
                               {{kToggle, {}, {}, kToggle, kToggle},
                                {kCreditMode, {}, {}, kCoinsAndReset, kCreditMode},
                                {kCreditMode, {}, {}, {}, kCreditMode},
                                {kToggle, {}, kCoinsAndReset, {}, kToggle}}},
                      GrabCase{"AKeyMovedToAnotherIsLetGoAndTheOtherTaken",
                               {{{"F11", "F1"}, {}, {}, {"F11", "F1"}, {"F11", "F1"}},
                                {{"F11", "Ctrl+Alt+P"}, {}, {"F1"}, {"Ctrl+Alt+P"}, {"F11", "Ctrl+Alt+P"}}}},
                      GrabCase{"EmptyTextsAndRepeatsAreIgnored",
                               {{{"F11", "", "F1", "F11"}, {}, {}, {"F11", "F1"}, {"F11", "F1"}}}},
                      GrabCase{"ARefusedKeyIsNotTriedAgainWhileItStaysWanted",
                               {{kCreditMode, {"F2"}, {}, kCreditMode, {"F11", "F1", "F3", "F12"}},
                                {kCreditMode, {}, {}, {}, {"F11", "F1", "F3", "F12"}}}},
                      GrabCase{"ARefusedKeyIsTriedAgainWhenItComesBack",
                               {{kCreditMode, {"F2"}, {}, kCreditMode, {"F11", "F1", "F3", "F12"}},
                                {kToggle, {}, {"F1", "F3", "F12"}, {}, kToggle},
                                {kCreditMode, {}, {}, kCoinsAndReset, kCreditMode}}},
                      GrabCase{"NothingWantedHoldsNothing", {{{}, {}, {}, {}, {}}}}),
    [](const ::testing::TestParamInfo<GrabCase>& info) { return std::string(info.param.name); });

}  // namespace
