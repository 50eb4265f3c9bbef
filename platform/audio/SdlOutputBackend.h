#pragma once
// An output of the sound server (PipeWire, PulseAudio or bare ALSA, as SDL2 finds them), opened by
// its name at 44100 Hz float stereo. SDL converts to whatever the hardware takes.

#include <QString>
#include <QStringList>
#include <cstdint>

#include "platform/audio/OutputBackendFactory.h"

class SdlOutputBackend : public OutputBackend {
 public:
  explicit SdlOutputBackend(QString deviceName);
  ~SdlOutputBackend() override;

  bool open(RenderFunction render, void* context) override;
  void close() override;
  // The sound server pulls all the time.
  void wake() override {}

  // Names of the playback devices SDL lists; false when SDL has no working audio driver.
  static bool enumerate(QStringList* names);

 private:
  static void callback(void* self, uint8_t* stream, int bytes);

  QString deviceName_;
  RenderFunction render_ = nullptr;
  void* context_ = nullptr;
  uint32_t deviceId_ = 0;
};

// The sound server's outputs as the library's devices.
class SdlOutputBackendFactory : public OutputBackendFactory {
 public:
  bool outputs(QStringList* names) override { return SdlOutputBackend::enumerate(names); }
  std::unique_ptr<OutputBackend> create(const QString& name) override {
    return std::make_unique<SdlOutputBackend>(name);
  }
};
