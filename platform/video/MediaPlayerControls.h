#pragma once
// The transport of a media player control: what its `controls` object offers.

class MediaPlayerControls {
 public:
  virtual ~MediaPlayerControls() = default;
  virtual void play() = 0;
  virtual void pause() = 0;
  virtual void stop() = 0;
  // Seconds into the file; 0 while nothing is open.
  virtual double currentPosition() = 0;
};
