#include "platform/audio/SdlOutputBackend.h"

#include <SDL2/SDL.h>
#include <dlfcn.h>

#include <mutex>

#include "platform/log/Log.h"

namespace {
// 1024 frames at 44.1 kHz = 23 ms per callback: short enough for slides and equaliser changes to
// be heard at once, long enough for a busy desktop not to drop out.
constexpr int kCallbackFrames = 1024;

// SDL2 is opened at the first use of a sound server output, not linked: with what it needs it is
// some thirty shared libraries the start would load, and the "No sound" device needs none of them.
constexpr const char* kSdlFile = "libSDL2-2.0.so.0";

struct Sdl {
  decltype(&SDL_InitSubSystem) initSubSystem = nullptr;
  decltype(&SDL_QuitSubSystem) quitSubSystem = nullptr;
  decltype(&SDL_GetError) getError = nullptr;
  decltype(&SDL_GetNumAudioDevices) getNumAudioDevices = nullptr;
  decltype(&SDL_GetAudioDeviceName) getAudioDeviceName = nullptr;
  decltype(&SDL_OpenAudioDevice) openAudioDevice = nullptr;
  decltype(&SDL_PauseAudioDevice) pauseAudioDevice = nullptr;
  decltype(&SDL_CloseAudioDevice) closeAudioDevice = nullptr;
  QString failure;  // why the library is not there

  template <typename Function>
  bool resolve(void* library, const char* name, Function* function) {
    *function = reinterpret_cast<Function>(dlsym(library, name));
    if (*function == nullptr)
      failure = QStringLiteral("%1 lacks %2").arg(QLatin1String(kSdlFile), QLatin1String(name));
    return *function != nullptr;
  }

  void load() {
    // Kept open for the rest of the run: its sound threads may outlive any one device.
    void* library = dlopen(kSdlFile, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
      failure = QString::fromLocal8Bit(dlerror());
      return;
    }
    const bool all = resolve(library, "SDL_InitSubSystem", &initSubSystem) &&
                     resolve(library, "SDL_QuitSubSystem", &quitSubSystem) &&
                     resolve(library, "SDL_GetError", &getError) &&
                     resolve(library, "SDL_GetNumAudioDevices", &getNumAudioDevices) &&
                     resolve(library, "SDL_GetAudioDeviceName", &getAudioDeviceName) &&
                     resolve(library, "SDL_OpenAudioDevice", &openAudioDevice) &&
                     resolve(library, "SDL_PauseAudioDevice", &pauseAudioDevice) &&
                     resolve(library, "SDL_CloseAudioDevice", &closeAudioDevice);
    if (!all) initSubSystem = nullptr;
  }
};

// The library, opened once for all threads.
const Sdl& sdl() {
  static Sdl functions;
  static std::once_flag loaded;
  std::call_once(loaded, [] { functions.load(); });
  return functions;
}

// SDL with its audio subsystem started, or nullptr (logged).
const Sdl* initAudioSubsystem() {
  const Sdl& library = sdl();
  if (library.initSubSystem == nullptr) {
    Log::message(QStringLiteral("Audio: no sound server output available (%1)").arg(library.failure));
    return nullptr;
  }
  if (library.initSubSystem(SDL_INIT_AUDIO) == 0) return &library;
  Log::message(QStringLiteral("Audio: no sound server output available (%1)")
                   .arg(QString::fromUtf8(library.getError())));
  return nullptr;
}
}  // namespace

SdlOutputBackend::SdlOutputBackend(QString deviceName) : deviceName_(std::move(deviceName)) {}

SdlOutputBackend::~SdlOutputBackend() { close(); }

bool SdlOutputBackend::enumerate(QStringList* names) {
  names->clear();
  const Sdl* library = initAudioSubsystem();
  if (library == nullptr) return false;
  // SDL lists the devices afresh when asked for their count.
  const int count = library->getNumAudioDevices(0);
  for (int i = 0; i < count; ++i) {
    const char* name = library->getAudioDeviceName(i, 0);
    if (name) *names << QString::fromUtf8(name);
  }
  library->quitSubSystem(SDL_INIT_AUDIO);
  return true;
}

bool SdlOutputBackend::open(RenderFunction render, void* context) {
  const Sdl* library = initAudioSubsystem();
  if (library == nullptr) return false;
  render_ = render;
  context_ = context;
  SDL_AudioSpec wanted{};
  wanted.freq = kOutputRate;
  wanted.format = AUDIO_F32SYS;
  wanted.channels = kOutputChannels;
  wanted.samples = kCallbackFrames;
  wanted.callback = &SdlOutputBackend::callback;
  wanted.userdata = this;
  SDL_AudioSpec obtained{};
  const QByteArray name = deviceName_.toUtf8();
  deviceId_ = library->openAudioDevice(deviceName_.isEmpty() ? nullptr : name.constData(), 0, &wanted,
                                       &obtained, 0);
  if (deviceId_ == 0) {
    Log::error(QStringLiteral("Audio: cannot open output \"%1\": %2")
                   .arg(deviceName_, QString::fromUtf8(library->getError())));
    library->quitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  library->pauseAudioDevice(deviceId_, 0);
  return true;
}

void SdlOutputBackend::close() {
  if (deviceId_ == 0) return;
  // A device was opened, so the library is open.
  const Sdl& library = sdl();
  library.closeAudioDevice(deviceId_);
  deviceId_ = 0;
  library.quitSubSystem(SDL_INIT_AUDIO);
}

void SdlOutputBackend::callback(void* self, uint8_t* stream, int bytes) {
  auto* backend = static_cast<SdlOutputBackend*>(self);
  const int frames = bytes / static_cast<int>(sizeof(float) * kOutputChannels);
  backend->render_(backend->context_, reinterpret_cast<float*>(stream), frames);
}
