// FFmpeg is opened at its first use, not when the program starts, and the
// functions the player calls reach the real ones. This test program links no
// FFmpeg library of its own, so what is mapped is what the wrapper opened.

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <string>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/error.h>
#include <libavutil/mathematics.h>
#include <libavutil/mem.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include "platform/audio/FfmpegLibraries.h"

namespace {

bool mapped(const char* name, int major) {
  const std::string file = std::string(name) + ".so." + std::to_string(major);
  void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_NOLOAD);
  if (handle != nullptr) dlclose(handle);
  return handle != nullptr;
}

bool anyMapped() {
  return mapped("libavutil", LIBAVUTIL_VERSION_MAJOR) || mapped("libavcodec", LIBAVCODEC_VERSION_MAJOR) ||
         mapped("libavformat", LIBAVFORMAT_VERSION_MAJOR) ||
         mapped("libswresample", LIBSWRESAMPLE_VERSION_MAJOR) ||
         mapped("libswscale", LIBSWSCALE_VERSION_MAJOR);
}

TEST(FfmpegLibraries, NothingIsOpenedBeforeTheFirstCallWhichOpensThemAllAndReachesTheRealFunctions) {
  ASSERT_FALSE(anyMapped()) << "linked or opened before anything asked for it";

  // Functions of three of the libraries, each answering as only the real one can.
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  EXPECT_EQ(av_strerror(AVERROR(EINVAL), text, sizeof text), 0);
  EXPECT_STREQ(text, "Invalid argument");
  EXPECT_EQ(av_rescale_q(3, AVRational{1, 1000}, AVRational{1, 48000}), 144);
  AVFormatContext* format = avformat_alloc_context();
  ASSERT_NE(format, nullptr);
  EXPECT_EQ(format->nb_streams, 0u);
  avformat_close_input(&format);
  EXPECT_EQ(format, nullptr);

  EXPECT_TRUE(FfmpegLibraries::Load());
  EXPECT_TRUE(mapped("libavutil", LIBAVUTIL_VERSION_MAJOR));
  EXPECT_TRUE(mapped("libavcodec", LIBAVCODEC_VERSION_MAJOR));
  EXPECT_TRUE(mapped("libavformat", LIBAVFORMAT_VERSION_MAJOR));
  EXPECT_TRUE(mapped("libswresample", LIBSWRESAMPLE_VERSION_MAJOR));
  EXPECT_TRUE(mapped("libswscale", LIBSWSCALE_VERSION_MAJOR));
}

}  // namespace
