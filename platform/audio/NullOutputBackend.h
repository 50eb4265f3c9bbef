#pragma once
// The "No sound" device: mixes like a sound card but sends the result nowhere, optionally into a
// capture buffer. It runs either on the steady clock (a thread renders every 40 ms while a channel
// plays, every 10 ms while it captures, and sleeps from the first silent block until wake()) or on a virtual
// clock that advances only when advance() is called, which renders synchronously in the caller's thread so
// tests can check levels and timing without waiting.

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/audio/OutputBackend.h"
#include "platform/audio/VirtualBlockHook.h"

class NullOutputBackend : public OutputBackend {
 public:
  explicit NullOutputBackend(bool virtualClock);
  ~NullOutputBackend() override;

  bool open(RenderFunction render, void* context) override;
  void close() override;
  void wake() override;

  bool virtualClock() const { return virtualClock_; }

  // Virtual clock: renders the frames of `ms` more milliseconds of output, in blocks of at most
  // 10 ms. Fractions of a frame carry over, so 1000 calls of 1 ms render exactly 44100 frames.
  void advance(double ms);
  void advanceFrames(int64_t frames);
  // Frames rendered since open, and that as milliseconds.
  int64_t renderedFrames() const { return rendered_.load(); }
  double elapsedMs() const { return renderedFrames() * 1000.0 / kOutputRate; }

  // Called before each virtual block, outside the render path: the library tops up the decode-ahead
  // buffers here, so output on the virtual clock never depends on how fast the decoders ran. Not
  // owned; null: none.
  void setBeforeVirtualBlock(VirtualBlockHook* hook) { beforeVirtualBlock_ = hook; }

  // Capture of the mixed output (interleaved stereo).
  void setCapture(bool enabled);
  std::vector<float> takeCapture();

 private:
  // Whether the mixer has sound to make after this block.
  bool renderBlock(int frames);
  bool isCapturing();
  void runRealTime();

  const bool virtualClock_;
  RenderFunction render_ = nullptr;
  void* context_ = nullptr;
  VirtualBlockHook* beforeVirtualBlock_ = nullptr;
  std::vector<float> block_;
  std::atomic<int64_t> rendered_{0};
  double fractionalFrames_ = 0.0;

  // The capture is appended by the render thread; growing it is the one allocation of this
  // device, which has no hard real-time deadline.
  std::mutex captureMutex_;
  bool capturing_ = false;
  std::vector<float> capture_;

  std::mutex threadMutex_;
  std::condition_variable threadWake_;
  bool stopping_ = false;
  bool woken_ = false;
  std::thread thread_;
};
