#pragma once
// A position or length on an audio CD as minutes, seconds and frames (75 frames a second).

struct CdMsf {
  static constexpr int kFramesPerSecond = 75;
  static constexpr int kFramesPerMinute = 60 * kFramesPerSecond;

  int minute = 0;
  int second = 0;
  int frame = 0;

  static CdMsf FromFrames(int frames) {
    return {frames / kFramesPerMinute, (frames / kFramesPerSecond) % 60, frames % kFramesPerSecond};
  }
  int Frames() const { return minute * kFramesPerMinute + second * kFramesPerSecond + frame; }
  bool operator==(const CdMsf&) const = default;
};
