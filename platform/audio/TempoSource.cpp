#include "platform/audio/TempoSource.h"

#include <algorithm>

#include "platform/audio/Channel.h"

namespace {
// Frames pulled from the decode channel per step: about 23 ms at 44.1 kHz.
constexpr int kInputBlockFrames = 1024;
}  // namespace

TempoSource::TempoSource(std::shared_ptr<Channel> decodeChannel)
    : decodeChannel_(std::move(decodeChannel)),
      processor_(decodeChannel_->sampleRate(), decodeChannel_->channels()) {
  input_.resize(static_cast<size_t>(kInputBlockFrames) * decodeChannel_->channels());
}

int TempoSource::sampleRate() const { return decodeChannel_->sampleRate(); }

int TempoSource::channels() const { return decodeChannel_->channels(); }

int64_t TempoSource::lengthFrames() const { return decodeChannel_->lengthFrames(); }

bool TempoSource::setPitchSemitones(float semitones) {
  if (!processor_.setPitchSemitones(semitones)) return false;
  // Leaving the pass-through loses nothing: the stretcher is empty while frames pass.
  if (semitones != 0.0f) passThrough_ = false;
  return true;
}

int TempoSource::read(float* frames, int maxFrames) {
  if (passThrough_) return std::max(decodeChannel_->readProcessed(frames, maxFrames), 0);
  const int channelCount = channels();
  int produced = 0;
  while (produced < maxFrames) {
    const int received =
        processor_.receive(frames + static_cast<int64_t>(produced) * channelCount, maxFrames - produced);
    if (received > 0) {
      produced += received;
      continue;
    }
    if (inputEnded_) {
      if (flushed_) break;
      // The stretcher holds back its last window until told the input is over.
      processor_.flush();
      flushed_ = true;
      continue;
    }
    const int got = decodeChannel_->readProcessed(input_.data(), kInputBlockFrames);
    if (got <= 0) {
      inputEnded_ = true;
      continue;
    }
    processor_.put(input_.data(), got);
  }
  return produced;
}

bool TempoSource::seek(int64_t frame) {
  if (!decodeChannel_->seek(frame)) return false;
  processor_.clear();
  inputEnded_ = false;
  flushed_ = false;
  passThrough_ = processor_.pitchSemitones() == 0.0f;
  return true;
}
