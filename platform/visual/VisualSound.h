#pragma once
// What one frame of a visual draws from: the channel's spectrum and its last played frames,
// read by VisualLibrary just before the frame.

struct VisualSound {
  // 2048 FFT magnitudes (a full-scale sine reads about 1.0); zeros when the channel is silent or gone.
  const float* magnitudes = nullptr;
  // The last frameCount frames played, interleaved, oldest first; frameCount is 0 when none.
  const float* frames = nullptr;
  int frameCount = 0;
  int channels = 1;
};
