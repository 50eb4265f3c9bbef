// A program that exits while FFmpeg's background opening is still going
// ends as it meant to. The exit runs every library's destructors and marks
// each as not yet set up; a library opened after that which needs one of them
// would set that one up a second time (GLib's type system aborts when it is).

#include <dlfcn.h>
#include <link.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/avutil.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include "platform/audio/FfmpegLibraries.h"
#include "platform/audio/SharedLibraryNeeds.h"

namespace {

std::size_t loadedObjects() {
  std::size_t count = 0;
  dl_iterate_phdr(
      [](dl_phdr_info*, std::size_t, void* data) {
        ++*static_cast<std::size_t*>(data);
        return 0;
      },
      &count);
  return count;
}

// The libraries of the opening not yet loaded: those it will open.
std::size_t librariesThePreloadOpens() {
  auto file = [](const char* name, int major) { return std::string(name) + ".so." + std::to_string(major); };
  const std::vector<std::string> ffmpeg = {
      file("libavutil", LIBAVUTIL_VERSION_MAJOR), file("libswresample", LIBSWRESAMPLE_VERSION_MAJOR),
      file("libavcodec", LIBAVCODEC_VERSION_MAJOR), file("libavformat", LIBAVFORMAT_VERSION_MAJOR),
      file("libswscale", LIBSWSCALE_VERSION_MAJOR)};
  std::size_t unopened = 0;
  for (const std::string& name : SharedLibraryNeeds::LeavesFirst(ffmpeg, SharedLibraryNeeds::SystemFolders())) {
    void* loaded = dlopen(name.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (loaded != nullptr)
      dlclose(loaded);
    else
      ++unopened;
  }
  return unopened;
}

// Runs in the exit before the libraries' destructors, after whatever the
// program asked to run at exit once the opening had begun: from here on no
// library may be opened. A tenth of a second is a hundred of the opening's
// pauses between libraries.
void failWhenALibraryOpensDuringTheExit() {
  const std::size_t atExit = loadedObjects();
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(100);
  while (std::chrono::steady_clock::now() < end) {
    if (loadedObjects() != atExit) std::_Exit(3);
    std::this_thread::yield();
  }
}

constexpr int kExitPoints = 20;

// Starts the opening and exits once it has opened that share of the libraries
// it opens (or after a minute at most, should it open fewer).
[[noreturn]] void exitAfterThePreloadOpened(int exitPoint) {
  const std::size_t opened = 1 + librariesThePreloadOpens() * exitPoint / kExitPoints;
  const std::size_t before = loadedObjects();
  std::atexit(failWhenALibraryOpensDuringTheExit);
  FfmpegLibraries::PreloadInBackground();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  while (loadedObjects() < before + opened && std::chrono::steady_clock::now() < deadline)
    std::this_thread::yield();
  std::exit(0);
}

TEST(FfmpegPreloadAtExit, AnExitAtAnyPointOfTheOpeningEndsWithTheProgramsOwnCode) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // Each exit runs in a program of its own, which has opened nothing yet.
  for (int exitPoint = 0; exitPoint < kExitPoints; ++exitPoint) {
    SCOPED_TRACE(exitPoint);
    EXPECT_EXIT(exitAfterThePreloadOpened(exitPoint), ::testing::ExitedWithCode(0), "");
  }
}

}  // namespace
