#pragma once
// Where a streamed song's sound goes: the audio engine takes the streaming
// library's blocks and stops all playback when the streamed track ends.

class StreamedAudioSink {
 public:
  virtual ~StreamedAudioSink() = default;
  // One block of 16-bit interleaved frames, on the streaming library's audio
  // thread; answers how many frames were taken (the rest come again).
  virtual int SpotifyData(int channels, int sampleRate, int frames, const void* data) = 0;
  // GUI thread.
  virtual void StopAll() = 0;
};
