#pragma once
// A track of the disc played as it is read: the ripper's "Play selected track". The PCM goes
// into a push channel of the audio library on the chosen device, a little ahead of the
// playback, topped up on each tick of the ripper's timer; at the track's end the channel and
// the reader are freed.

#include <QtGlobal>
#include <memory>

#include "platform/audio/AudioTypes.h"

class CdDrives;
class CdTrackReader;

class TrackPreview {
 public:
  // Sound kept queued ahead of the playback: 2 s of 44.1 kHz 16-bit stereo.
  static constexpr qint64 kAheadBytes = 2 * 176400;

  TrackPreview();
  ~TrackPreview();
  TrackPreview(const TrackPreview&) = delete;
  TrackPreview& operator=(const TrackPreview&) = delete;

  // Plays track (from 1) of the drive from its start on device, after stopping any preview.
  // False, with nothing playing, when the track cannot be read (no disc, a data track).
  bool Play(CdDrives& drives, int drive, int track, int device);
  // Frees the channel and the reader.
  void Stop();
  bool IsHeld() const { return channel_ != 0; }
  // One tick: keeps kAheadBytes queued; once the track is read and played, frees everything.
  void Tick();

 private:
  std::unique_ptr<CdTrackReader> reader_;
  AudioHandle channel_ = 0;
};
