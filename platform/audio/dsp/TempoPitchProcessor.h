#pragma once

#include <memory>

namespace soundtouch {
class SoundTouch;
}

// Shifts the pitch of a decoded stream in semitones without changing its speed (SoundTouch's
// time-stretch plus resampling), for the karaoke key control. Frames go in with put() and come out,
// delayed by the stretcher's window, with receive().
class TempoPitchProcessor {
 public:
  static constexpr float kMaxSemitones = 60.0f;

  TempoPitchProcessor(int sampleRate, int channels);
  ~TempoPitchProcessor();
  TempoPitchProcessor(const TempoPitchProcessor&) = delete;
  TempoPitchProcessor& operator=(const TempoPitchProcessor&) = delete;

  int sampleRate() const { return sampleRate_; }
  int channels() const { return channels_; }

  // Refuses (returns false, changes nothing) a shift beyond ±kMaxSemitones or not finite.
  bool setPitchSemitones(float semitones);
  float pitchSemitones() const { return semitones_; }

  void put(const float* frames, int frameCount);
  // Returns the number of frames written, up to maxFrames; 0 while the stretcher still gathers input.
  int receive(float* frames, int maxFrames);
  // The source has ended: push what is still inside out to receive().
  void flush();
  // Forgets everything inside, as after a seek.
  void clear();

  // Source frames put in whose sound has not been received yet; the channel's position is the
  // source frames consumed minus these.
  double pendingSourceFrames() const;

 private:
  int sampleRate_;
  int channels_;
  float semitones_ = 0.0f;
  std::unique_ptr<soundtouch::SoundTouch> touch_;
};
