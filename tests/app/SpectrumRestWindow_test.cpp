// The spectrum's 60 ms tick in the real window on the "No sound" device: it rests once nothing
// sounds and the bars lie still, a song start wakes it and the bars move, and they fall to rest
// again after; a skin change gives back whether the spectrum was on, resting or not.

#include <gtest/gtest.h>

#include <QTest>
#include <QTimer>

#include "core/OptionCaptions.h"
#include "mainwindow/TMainForm.h"
#include "mainwindow/skin/WindowSkin.h"
#include "playback/TAudioHandler.h"
#include "playback/TSpectrumPanel.h"
#include "tests/app/LibraryWindowFixture.h"

namespace {

class SpectrumRestWindow : public LibraryWindowFixture {
 protected:
  // The tone's library with the visualisations on.
  void writeVisualToneLibrary() {
    writeToneLibrary();
    TPropertyStorage::WriteBool(QStringLiteral("PropertyList"),
                                OptionCaption::kEnableVisualisations + QStringLiteral("_On"), true);
  }
  static TSpectrumPanel* panel(TMainForm& form) {
    return form.findChild<TSpectrumPanel*>(QStringLiteral("SpectrumPanel1"));
  }
  static int tallestPeak(TSpectrumPanel* panel) {
    int tallest = 0;
    for (int band = 0; band < panel->Bands(); ++band) tallest = std::max(tallest, panel->Peak(band));
    return tallest;
  }
  // The bars' fall is a pixel a frame: a generous deadline for a loaded machine.
  static constexpr int kRestMs = 30000;
};

TEST_F(SpectrumRestWindow, TheTickRestsInSilenceWakesForASongAndRestsAgainOnceTheBarsHaveFallen) {
  writeVisualToneLibrary();
  TMainForm form;
  startUp(form);
  QTimer* tick = form.spectrumTimer();
  TSpectrumPanel* bars = panel(form);
  ASSERT_NE(bars, nullptr);

  QTRY_VERIFY_WITH_TIMEOUT(!tick->isActive(), kRestMs);
  EXPECT_TRUE(bars->AtRest());
  EXPECT_EQ(tallestPeak(bars), 0);

  pickThroughTheLists(form, paths.at(0));
  playAtTheTick(form, paths.at(0));
  QTRY_VERIFY_WITH_TIMEOUT(form.Player().Engine().IsSomethingPlaying(), kWaitMs);
  EXPECT_TRUE(tick->isActive()) << "the song start woke the tick";
  QTRY_VERIFY_WITH_TIMEOUT(tallestPeak(bars) > 0, kWaitMs);
  EXPECT_TRUE(tick->isActive()) << "no rest while a channel plays";

  form.nextButtonClick();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !form.Player().Engine().IsSomethingPlaying(); }, kWaitMs));
  QTRY_VERIFY_WITH_TIMEOUT(!tick->isActive(), kRestMs);
  EXPECT_EQ(tallestPeak(bars), 0) << "the bars fell all the way before the tick rested";
  EXPECT_TRUE(bars->AtRest());
  form.CleanUp();
}

// Whether the spectrum is on survives a skin change: resting counts as on, and comes back ticking
// so the panel is laid out at its new size; a display turned off stays off.
TEST_F(SpectrumRestWindow, ASkinChangeGivesBackWhetherTheSpectrumWasOn) {
  enum class State { Ticking, Resting, Off };
  struct Case {
    const char* name;
    State state;
    bool onAfter;
  };
  const Case cases[] = {
      {"ticking", State::Ticking, true},
      {"resting", State::Resting, true},
      {"off", State::Off, false},
  };
  TMainForm form;
  startUp(form);
  QTimer* tick = form.spectrumTimer();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tick->start();  // on and ticking
    if (c.state == State::Resting) QTRY_VERIFY_WITH_TIMEOUT(!tick->isActive(), kRestMs);
    if (c.state == State::Off) tick->stop();  // as a test that steps the display by hand
    form.Skin().SetupScreen();
    EXPECT_EQ(tick->isActive(), c.onAfter);
    if (!c.onAfter) continue;
    // On: after its frames at the new size it rests again, as nothing sounds.
    QTRY_VERIFY_WITH_TIMEOUT(!tick->isActive(), kRestMs);
    EXPECT_TRUE(panel(form)->AtRest());
  }
  form.CleanUp();
}

}  // namespace
