// The "No sound" device on the steady clock: it renders while the mixer has sound to make, rests
// from the first silent block until it is woken, and then keeps time from the wake, never
// rendering the rested time.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/audio/NullOutputBackend.h"
#include "tests/support/PollUntil.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// A mixer that answers as the test says and counts its blocks.
struct ScriptedMixer {
  std::atomic<int> blocks{0};
  std::atomic<bool> playing{false};

  static bool render(void* context, float* /*frames*/, int /*count*/) {
    auto* mixer = static_cast<ScriptedMixer*>(context);
    mixer->blocks.fetch_add(1);
    return mixer->playing.load();
  }
};

// Whether, within a generous deadline, a whole 100 ms pass without a block: ten turns of a clock
// that kept ticking.
bool rests(const ScriptedMixer& mixer) {
  for (int attempt = 0; attempt < 40; ++attempt) {
    const int before = mixer.blocks.load();
    std::this_thread::sleep_for(100ms);
    if (mixer.blocks.load() == before) return true;
  }
  return false;
}

TEST(NoSoundClock, RestsWhileSilentAndKeepsTimeFromTheWake) {
  ScriptedMixer mixer;
  NullOutputBackend device(false);
  ASSERT_TRUE(device.open(&ScriptedMixer::render, &mixer));
  ASSERT_TRUE(PollUntil([&] { return mixer.blocks.load() > 0; }));
  EXPECT_TRUE(rests(mixer)) << "the device kept rendering silence";

  // Woken by a channel starting: it renders again, only as much as time has passed since.
  mixer.playing = true;
  const int64_t framesBefore = device.renderedFrames();
  const Clock::time_point woken = Clock::now();
  device.wake();
  const int64_t quarterSecond = NullOutputBackend::kOutputRate / 4;
  ASSERT_TRUE(PollUntil([&] { return device.renderedFrames() - framesBefore >= quarterSecond; }));
  const double elapsed = std::chrono::duration<double>(Clock::now() - woken).count();
  EXPECT_LE(device.renderedFrames() - framesBefore,
            int64_t((elapsed + 0.02) * NullOutputBackend::kOutputRate))
      << "the rested time was rendered";

  mixer.playing = false;
  EXPECT_TRUE(rests(mixer));
  device.close();
}

}  // namespace
