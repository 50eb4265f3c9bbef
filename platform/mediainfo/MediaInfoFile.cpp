#include "platform/mediainfo/MediaInfoFile.h"

#include <dlfcn.h>

#include <cstddef>
#include <mutex>
#include <string>

#include "platform/log/Log.h"

namespace {

// The library is opened at its first use, not linked: it needs some twenty shared libraries
// (curl and its TLS and login stack) that every start would load for the rare video.
constexpr const char* kMediaInfoFile = "libmediainfo.so.0";

// The library's C interface (the one it offers for opening it at run time). Its texts are wide
// characters, as it is built with UNICODE.
using Char = wchar_t;
// Its stream and information kinds, in the library's order.
enum StreamKind : int { kStreamGeneral = 0, kStreamVideo = 1, kStreamAudio = 2 };
enum InfoKind : int { kInfoName = 0, kInfoText = 1 };

struct MediaInfoLibrary {
  void* (*create)() = nullptr;
  void (*destroy)(void*) = nullptr;
  size_t (*open)(void*, const Char*) = nullptr;
  void (*close)(void*) = nullptr;
  const Char* (*get)(void*, StreamKind, size_t, const Char*, InfoKind, InfoKind) = nullptr;

  template <typename Function>
  static bool resolve(void* library, const char* name, Function* function) {
    *function = reinterpret_cast<Function>(dlsym(library, name));
    return *function != nullptr;
  }

  void load() {
    // Kept open for the rest of the run.
    void* library = dlopen(kMediaInfoFile, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
      Log::error(QStringLiteral("MediaInfo: unable to open the library: %1").arg(QString::fromLocal8Bit(dlerror())));
      return;
    }
    if (!(resolve(library, "MediaInfo_New", &create) && resolve(library, "MediaInfo_Delete", &destroy) &&
          resolve(library, "MediaInfo_Open", &open) && resolve(library, "MediaInfo_Close", &close) &&
          resolve(library, "MediaInfo_Get", &get))) {
      Log::error(QStringLiteral("MediaInfo: %1 lacks its C interface").arg(QLatin1String(kMediaInfoFile)));
      create = nullptr;
    }
  }
};

// Opened once for all threads; nullptr when it cannot be.
const MediaInfoLibrary* library() {
  static MediaInfoLibrary functions;
  static std::once_flag loaded;
  std::call_once(loaded, [] { functions.load(); });
  return functions.create != nullptr ? &functions : nullptr;
}

StreamKind toLibraryStream(MediaInfoFile::Stream stream) {
  switch (stream) {
    case MediaInfoFile::Stream::General:
      return kStreamGeneral;
    case MediaInfoFile::Stream::Video:
      return kStreamVideo;
    case MediaInfoFile::Stream::Audio:
      return kStreamAudio;
  }
  return kStreamGeneral;
}

}  // namespace

MediaInfoFile::MediaInfoFile(const QString& path) {
  const MediaInfoLibrary* mediaInfo = library();
  if (mediaInfo == nullptr) {
    failed_ = true;
    return;
  }
  try {
    handle_ = mediaInfo->create();
    open_ = handle_ != nullptr && mediaInfo->open(handle_, path.toStdWString().c_str()) != 0;
  } catch (...) {
    failed_ = true;
    open_ = false;
  }
}

MediaInfoFile::~MediaInfoFile() {
  if (handle_ == nullptr) return;
  const MediaInfoLibrary* mediaInfo = library();
  try {
    if (open_) mediaInfo->close(handle_);
    mediaInfo->destroy(handle_);
  } catch (...) {
  }
}

QString MediaInfoFile::Get(Stream stream, int number, const QString& parameter) {
  if (!open_) return {};
  try {
    const Char* value = library()->get(handle_, toLibraryStream(stream), size_t(number),
                                       parameter.toStdWString().c_str(), kInfoText, kInfoName);
    return value != nullptr ? QString::fromWCharArray(value) : QString();
  } catch (...) {
    failed_ = true;
    return {};
  }
}
