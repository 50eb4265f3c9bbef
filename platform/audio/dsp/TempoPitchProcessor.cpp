/*
 * Wraps one SoundTouch instance as a queue: put() feeds interleaved frames, receive() drains
 * shifted ones, and pendingSourceFrames() measures what lies between. Rate and channel count stay
 * fixed from construction on.
 */
#include "platform/audio/dsp/TempoPitchProcessor.h"

#include <soundtouch/SoundTouch.h>

#include <algorithm>
#include <cmath>

TempoPitchProcessor::TempoPitchProcessor(int sampleRate, int channels)
    : sampleRate_(sampleRate > 0 ? sampleRate : 44100),
      channels_(std::clamp(channels, 1, 8)),
      touch_(std::make_unique<soundtouch::SoundTouch>()) {
  touch_->setSampleRate(static_cast<unsigned>(sampleRate_));
  touch_->setChannels(static_cast<unsigned>(channels_));
  touch_->setPitchSemiTones(0.0);
}

// Defined here because unique_ptr needs the complete SoundTouch type to delete it, and the header
// only declares it.
TempoPitchProcessor::~TempoPitchProcessor() = default;

bool TempoPitchProcessor::setPitchSemitones(float semitones) {
  // NaN compares false with the limit, so the finiteness test is what refuses it.
  if (!std::isfinite(semitones) || std::abs(semitones) > kMaxSemitones) return false;
  semitones_ = semitones;
  touch_->setPitchSemiTones(static_cast<double>(semitones));
  return true;
}

void TempoPitchProcessor::put(const float* frames, int frameCount) {
  if (frames == nullptr || frameCount <= 0) return;
  touch_->putSamples(frames, static_cast<unsigned>(frameCount));
}

int TempoPitchProcessor::receive(float* frames, int maxFrames) {
  if (frames == nullptr || maxFrames <= 0) return 0;
  return static_cast<int>(touch_->receiveSamples(frames, static_cast<unsigned>(maxFrames)));
}

void TempoPitchProcessor::flush() { touch_->flush(); }

void TempoPitchProcessor::clear() { touch_->clear(); }

double TempoPitchProcessor::pendingSourceFrames() const {
  // Output frames waiting count back into source frames through the stretcher's output/input ratio.
  const double ratio = touch_->getInputOutputSampleRatio();
  // At a ratio of 0.5, 100 waiting output frames count as 200 source frames; the test avoids
  // dividing by zero.
  const double waitingOutput = ratio > 0.0 ? touch_->numSamples() / ratio : 0.0;
  return touch_->numUnprocessedSamples() + waitingOutput;
}
