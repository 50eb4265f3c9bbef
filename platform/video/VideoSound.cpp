#include "platform/video/VideoSound.h"

#include <algorithm>
#include <vector>

#include "platform/audio/AudioLibrary.h"
#include "platform/audio/NullOutputBackend.h"
#include "platform/log/Log.h"

namespace {
// Silence is pushed in blocks of this many frames, so a long gap needs no big buffer.
constexpr int64_t kSilenceBlockFrames = 4096;
constexpr int64_t kBytesPerFrame = 4;  // 16-bit stereo
}  // namespace

VideoSound::VideoSound(int device, int rate) : rate_(rate) {
  // Channels are made on the calling thread's current device; the caller's choice is put back.
  const int current = AudioLibrary::device();
  const bool switchDevice = device > 0 && device != current;
  if (switchDevice && !AudioLibrary::setDevice(device))
    Log::error(
        QStringLiteral("Video: device %1 is not open (audio error %2)").arg(device).arg(AudioErrors::last()));
  channel_ = AudioLibrary::createPushStream(rate, 2, 0);
  const int createError = AudioErrors::last();
  if (switchDevice && current > 0) AudioLibrary::setDevice(current);
  if (channel_ == 0) Log::error(QStringLiteral("Video: no sound channel (audio error %1)").arg(createError));
}

VideoSound::~VideoSound() {
  if (channel_ != 0) AudioLibrary::freeChannel(channel_);
}

void VideoSound::put(const int16_t* samples, int64_t frames) {
  if (frames <= 0) return;
  AudioLibrary::putData(channel_, samples, frames * kBytesPerFrame);
  pushedFrames_ += frames;
}

void VideoSound::putSilence(int64_t frames) {
  static const std::vector<int16_t> silence(size_t(kSilenceBlockFrames) * 2, 0);
  while (frames > 0) {
    const int64_t block = std::min(frames, kSilenceBlockFrames);
    put(silence.data(), block);
    frames -= block;
  }
}

double VideoSound::playedSeconds() const {
  const int64_t bytes = AudioLibrary::position(channel_);
  return bytes > 0 ? double(bytes) / (double(rate_) * kBytesPerFrame) : 0.0;
}

bool VideoSound::play() { return AudioLibrary::play(channel_, false); }

// Stopping a push channel keeps its buffer and position; playing it again goes on from there.
bool VideoSound::pause() { return AudioLibrary::stopChannel(channel_); }

void VideoSound::setVolume(int percent) {
  AudioLibrary::setAttribute(channel_, AudioAttribute::Volume, std::clamp(percent, 0, 100) / 100.0f);
}

bool VideoSound::moveToDevice(int device) { return AudioLibrary::moveToDevice(channel_, device); }

int VideoSound::device() const { return AudioLibrary::channelDevice(channel_); }

bool VideoSound::steppedClock() const {
  const NullOutputBackend* output = AudioLibrary::nullOutput(AudioLibrary::channelDevice(channel_));
  return output && output->virtualClock();
}
