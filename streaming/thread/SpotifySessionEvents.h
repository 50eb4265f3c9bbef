#pragma once
// What the program's streaming session reports to the thread that owns it.
// Both come on the streaming library's own threads and must not wait for the
// session's lock.

class SpotifySessionEvents {
 public:
  virtual ~SpotifySessionEvents() = default;
  // Answers how many frames were taken.
  virtual int MusicDelivered(int channels, int sampleRate, int frames, const void* data) = 0;
  virtual void TrackEnded() = 0;
};
