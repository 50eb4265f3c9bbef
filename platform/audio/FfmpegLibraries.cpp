#include "platform/audio/FfmpegLibraries.h"

#include <dlfcn.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavformat/avio.h>
#include <libavutil/channel_layout.h>
#include <libavutil/dict.h>
#include <libavutil/error.h>
#include <libavutil/frame.h>
#include <libavutil/log.h>
#include <libavutil/mathematics.h>
#include <libavutil/mem.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include "platform/audio/SharedLibraryNeeds.h"
#include "platform/log/Log.h"

namespace {

// The library files of the FFmpeg the player was built against, dependencies first.
std::vector<std::string> libraryFiles() {
  auto file = [](const char* name, int major) { return std::string(name) + ".so." + std::to_string(major); };
  return {file("libavutil", LIBAVUTIL_VERSION_MAJOR), file("libswresample", LIBSWRESAMPLE_VERSION_MAJOR),
          file("libavcodec", LIBAVCODEC_VERSION_MAJOR), file("libavformat", LIBAVFORMAT_VERSION_MAJOR),
          file("libswscale", LIBSWSCALE_VERSION_MAJOR)};
}

// Never destroyed: a preload may still be opening the libraries while the
// program exits, and must not find its state gone.
struct OpenState {
  std::once_flag once;
  std::vector<void*> handles;
  bool all = false;
  // Held while a library opens; once the program exits, none opens any more.
  std::timed_mutex opening;
  bool exiting = false;
};

OpenState& openState() {
  static OpenState* const state = new OpenState;
  return *state;
}

// Between two libraries the preload opens, so that a thread waiting for the
// loader (one starting a thread, or opening a plugin) gets it before the next
// one. A song that asks first does not wait for the pauses.
constexpr std::chrono::milliseconds kPauseBetweenLibraries{1};

enum class Pace { kAtOnce, kPaused };

// The exit runs every library's destructors and marks each as not set up; a
// library opened after that which needs one of them would set that one up a
// second time (GLib's type system aborts when it is). So the exit waits for a
// library being opened, a bounded while, and the opening stops there.
constexpr std::chrono::seconds kExitWaitForAnOpening{5};

void stopOpeningAtExit() {
  OpenState& state = openState();
  if (!state.opening.try_lock_for(kExitWaitForAnOpening)) return;
  state.exiting = true;
  state.opening.unlock();
}

// dlopen, unless the program is exiting.
void* openLibrary(const std::string& file, int flags) {
  OpenState& state = openState();
  std::lock_guard<std::timed_mutex> lock(state.opening);
  if (state.exiting) return nullptr;
  return dlopen(file.c_str(), flags);
}

bool exiting() {
  OpenState& state = openState();
  std::lock_guard<std::timed_mutex> lock(state.opening);
  return state.exiting;
}

// Set by a thread that waits for the libraries: the preload pauses no more.
std::atomic<bool> hurry{false};

void pause(Pace pace) {
  if (pace == Pace::kPaused && !hurry.load()) std::this_thread::sleep_for(kPauseBetweenLibraries);
}

// A library FFmpeg needs, opened ahead of FFmpeg's own on its own: should it
// not open alone, FFmpeg's library opens it as before.
void openNeed(const std::string& file, Pace pace) {
  if (void* loaded = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD)) {
    dlclose(loaded);
    return;
  }
  if (openLibrary(file, RTLD_NOW | RTLD_LOCAL) == nullptr) {
    dlerror();
    return;
  }
  pause(pace);
}

// One library at a time, each after those it needs: the loader's locks are
// never held for the whole of FFmpeg's hundred-odd libraries at once.
void openLibraries(Pace pace) {
  OpenState& state = openState();
  state.all = true;
  const std::vector<std::string> files = libraryFiles();
  for (const std::string& file :
       SharedLibraryNeeds::LeavesFirst(files, SharedLibraryNeeds::SystemFolders())) {
    if (std::find(files.begin(), files.end(), file) == files.end()) {
      openNeed(file, pace);
      continue;
    }
    void* handle = openLibrary(file, RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr && exiting()) {
      state.all = false;
      return;
    }
    if (handle == nullptr) {
      Log::error(QStringLiteral("FFmpeg: unable to open <%1>: %2")
                     .arg(QString::fromStdString(file), QString::fromLocal8Bit(dlerror())));
      state.all = false;
      continue;
    }
    state.handles.push_back(handle);
    pause(pace);
  }
}

}  // namespace

bool FfmpegLibraries::Load() {
  OpenState& state = openState();
  hurry.store(true);
  std::call_once(state.once, openLibraries, Pace::kAtOnce);
  return state.all;
}

void FfmpegLibraries::PreloadInBackground() {
  static std::atomic<bool> started{false};
  if (started.exchange(true)) return;
  openState();  // made before the thread, so never while the program exits
  std::atexit(stopOpeningAtExit);
  std::thread([] { std::call_once(openState().once, openLibraries, Pace::kPaused); }).detach();
}

void* FfmpegLibraries::Symbol(const char* name) {
  Load();
  for (void* handle : openState().handles) {
    if (void* symbol = dlsym(handle, name)) return symbol;
  }
  const QString text = QStringLiteral("FFmpeg: the function <%1> is missing").arg(QString::fromLatin1(name));
  Log::error(text);
  std::fprintf(stderr, "%s\n", qPrintable(text));
  std::abort();
}

// Each function keeps its declaration from FFmpeg's headers (a different
// signature here does not compile) and finds the real one at its first call.
#define QV_FORWARD(ret, name, params, args)                                                     \
  ret name params {                                                                             \
    static const auto real = reinterpret_cast<decltype(&name)>(FfmpegLibraries::Symbol(#name)); \
    return real args;                                                                           \
  }

extern "C" {
// clang-format off
QV_FORWARD(AVPacket*, av_packet_alloc, (void), ())
QV_FORWARD(AVPacket*, av_packet_clone, (const AVPacket* a0), (a0))
QV_FORWARD(void, av_packet_free, (AVPacket** a0), (a0))
QV_FORWARD(uint8_t*, av_packet_get_side_data, (const AVPacket* a0, enum AVPacketSideDataType a1, size_t* a2), (a0, a1, a2))
QV_FORWARD(void, av_packet_unref, (AVPacket* a0), (a0))
QV_FORWARD(AVCodecContext*, avcodec_alloc_context3, (const AVCodec* a0), (a0))
QV_FORWARD(void, avcodec_flush_buffers, (AVCodecContext* a0), (a0))
QV_FORWARD(void, avcodec_free_context, (AVCodecContext** a0), (a0))
QV_FORWARD(int, avcodec_open2, (AVCodecContext* a0, const AVCodec* a1, AVDictionary** a2), (a0, a1, a2))
QV_FORWARD(int, avcodec_parameters_to_context, (AVCodecContext* a0, const AVCodecParameters* a1), (a0, a1))
QV_FORWARD(int, avcodec_receive_frame, (AVCodecContext* a0, AVFrame* a1), (a0, a1))
QV_FORWARD(int, avcodec_send_packet, (AVCodecContext* a0, const AVPacket* a1), (a0, a1))
QV_FORWARD(const AVInputFormat*, av_find_input_format, (const char* a0), (a0))
QV_FORWARD(int, av_find_best_stream, (AVFormatContext* a0, enum AVMediaType a1, int a2, int a3, const AVCodec** a4, int a5), (a0, a1, a2, a3, a4, a5))
QV_FORWARD(AVRational, av_guess_frame_rate, (AVFormatContext* a0, AVStream* a1, AVFrame* a2), (a0, a1, a2))
QV_FORWARD(AVRational, av_guess_sample_aspect_ratio, (AVFormatContext* a0, AVStream* a1, AVFrame* a2), (a0, a1, a2))
QV_FORWARD(int, av_read_frame, (AVFormatContext* a0, AVPacket* a1), (a0, a1))
QV_FORWARD(int, av_seek_frame, (AVFormatContext* a0, int a1, int64_t a2, int a3), (a0, a1, a2, a3))
QV_FORWARD(AVFormatContext*, avformat_alloc_context, (void), ())
QV_FORWARD(void, avformat_close_input, (AVFormatContext** a0), (a0))
QV_FORWARD(int, avformat_find_stream_info, (AVFormatContext* a0, AVDictionary** a1), (a0, a1))
QV_FORWARD(int, avformat_open_input, (AVFormatContext** a0, const char* a1, const AVInputFormat* a2, AVDictionary** a3), (a0, a1, a2, a3))
QV_FORWARD(int, avformat_seek_file, (AVFormatContext* a0, int a1, int64_t a2, int64_t a3, int64_t a4, int a5), (a0, a1, a2, a3, a4, a5))
QV_FORWARD(AVIOContext*, avio_alloc_context, (unsigned char* a0, int a1, int a2, void* a3, int (*a4)(void*, uint8_t*, int), int (*a5)(void*, uint8_t*, int), int64_t (*a6)(void*, int64_t, int)), (a0, a1, a2, a3, a4, a5, a6))
QV_FORWARD(int, avio_closep, (AVIOContext** a0), (a0))
QV_FORWARD(void, avio_context_free, (AVIOContext** a0), (a0))
QV_FORWARD(int, avio_open2, (AVIOContext** a0, const char* a1, int a2, const AVIOInterruptCB* a3, AVDictionary** a4), (a0, a1, a2, a3, a4))
QV_FORWARD(int, avio_read, (AVIOContext* a0, unsigned char* a1, int a2), (a0, a1, a2))
QV_FORWARD(int, av_channel_layout_copy, (AVChannelLayout* a0, const AVChannelLayout* a1), (a0, a1))
QV_FORWARD(void, av_channel_layout_default, (AVChannelLayout* a0, int a1), (a0, a1))
QV_FORWARD(void, av_channel_layout_uninit, (AVChannelLayout* a0), (a0))
QV_FORWARD(void, av_dict_free, (AVDictionary** a0), (a0))
QV_FORWARD(AVDictionaryEntry*, av_dict_get, (const AVDictionary* a0, const char* a1, const AVDictionaryEntry* a2, int a3), (a0, a1, a2, a3))
QV_FORWARD(int, av_dict_set, (AVDictionary** a0, const char* a1, const char* a2, int a3), (a0, a1, a2, a3))
QV_FORWARD(int, av_dict_set_int, (AVDictionary** a0, const char* a1, int64_t a2, int a3), (a0, a1, a2, a3))
QV_FORWARD(AVFrame*, av_frame_alloc, (void), ())
QV_FORWARD(void, av_frame_free, (AVFrame** a0), (a0))
QV_FORWARD(void, av_frame_unref, (AVFrame* a0), (a0))
QV_FORWARD(void, av_free, (void* a0), (a0))
QV_FORWARD(void, av_freep, (void* a0), (a0))
QV_FORWARD(void, av_log_set_level, (int a0), (a0))
QV_FORWARD(void*, av_malloc, (size_t a0), (a0))
QV_FORWARD(int, av_opt_get, (void* a0, const char* a1, int a2, uint8_t** a3), (a0, a1, a2, a3))
QV_FORWARD(int64_t, av_rescale_q, (int64_t a0, AVRational a1, AVRational a2), (a0, a1, a2))
QV_FORWARD(int, av_strerror, (int a0, char* a1, size_t a2), (a0, a1, a2))
QV_FORWARD(int, swr_alloc_set_opts2, (struct SwrContext** a0, AVChannelLayout* a1, enum AVSampleFormat a2, int a3, AVChannelLayout* a4, enum AVSampleFormat a5, int a6, int a7, void* a8), (a0, a1, a2, a3, a4, a5, a6, a7, a8))
QV_FORWARD(int, swr_convert, (struct SwrContext* a0, uint8_t** a1, int a2, const uint8_t** a3, int a4), (a0, a1, a2, a3, a4))
QV_FORWARD(void, swr_free, (struct SwrContext** a0), (a0))
QV_FORWARD(int64_t, swr_get_delay, (struct SwrContext* a0, int64_t a1), (a0, a1))
QV_FORWARD(int, swr_get_out_samples, (struct SwrContext* a0, int a1), (a0, a1))
QV_FORWARD(int, swr_init, (struct SwrContext* a0), (a0))
QV_FORWARD(int, swr_set_matrix, (struct SwrContext* a0, const double* a1, int a2), (a0, a1, a2))
QV_FORWARD(void, sws_freeContext, (struct SwsContext* a0), (a0))
QV_FORWARD(struct SwsContext*, sws_getCachedContext, (struct SwsContext* a0, int a1, int a2, enum AVPixelFormat a3, int a4, int a5, enum AVPixelFormat a6, int a7, SwsFilter* a8, SwsFilter* a9, const double* a10), (a0, a1, a2, a3, a4, a5, a6, a7, a8, a9, a10))
QV_FORWARD(int, sws_scale, (struct SwsContext* a0, const uint8_t* const a1[], const int a2[], int a3, int a4, uint8_t* const a5[], const int a6[]), (a0, a1, a2, a3, a4, a5, a6))
// clang-format on
}  // extern "C"
