#pragma once
// Where the song durations measure what their cache does not know, and report a file no decoder
// opens. The song start implements it over the engine and the video reader; tests give a fake.

#include <QString>

class SongLengthSource {
 public:
  virtual ~SongLengthSource() = default;

  // Seconds of a video file, 0 when unknown.
  virtual int VideoLength(const QString& path) = 0;
  // Seconds of an audio file; throws std::exception when no decoder opens it.
  virtual int SongLength(const QString& path) = 0;
  // The playback error box (message without the engine's error code).
  virtual void LengthError(const QString& message) = 0;
};
