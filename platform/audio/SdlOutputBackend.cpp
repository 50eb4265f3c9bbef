#include "platform/audio/SdlOutputBackend.h"

#include <SDL2/SDL.h>

#include "platform/log/Log.h"

namespace {
// 1024 frames at 44.1 kHz = 23 ms per callback: short enough for slides and equaliser changes to
// be heard at once, long enough for a busy desktop not to drop out.
constexpr int kCallbackFrames = 1024;

bool initAudioSubsystem() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) return true;
  Log::message(
      QStringLiteral("Audio: no sound server output available (%1)").arg(QString::fromUtf8(SDL_GetError())));
  return false;
}
}  // namespace

SdlOutputBackend::SdlOutputBackend(QString deviceName) : deviceName_(std::move(deviceName)) {}

SdlOutputBackend::~SdlOutputBackend() { close(); }

bool SdlOutputBackend::enumerate(QStringList* names) {
  names->clear();
  if (!initAudioSubsystem()) return false;
  // SDL lists the devices afresh when asked for their count.
  const int count = SDL_GetNumAudioDevices(0);
  for (int i = 0; i < count; ++i) {
    const char* name = SDL_GetAudioDeviceName(i, 0);
    if (name) *names << QString::fromUtf8(name);
  }
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  return true;
}

bool SdlOutputBackend::open(RenderFunction render, void* context) {
  if (!initAudioSubsystem()) return false;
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
  deviceId_ =
      SDL_OpenAudioDevice(deviceName_.isEmpty() ? nullptr : name.constData(), 0, &wanted, &obtained, 0);
  if (deviceId_ == 0) {
    Log::error(QStringLiteral("Audio: cannot open output \"%1\": %2")
                   .arg(deviceName_, QString::fromUtf8(SDL_GetError())));
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  SDL_PauseAudioDevice(deviceId_, 0);
  return true;
}

void SdlOutputBackend::close() {
  if (deviceId_ == 0) return;
  SDL_CloseAudioDevice(deviceId_);
  deviceId_ = 0;
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlOutputBackend::callback(void* self, uint8_t* stream, int bytes) {
  auto* backend = static_cast<SdlOutputBackend*>(self);
  const int frames = bytes / static_cast<int>(sizeof(float) * kOutputChannels);
  backend->render_(backend->context_, reinterpret_cast<float*>(stream), frames);
}
