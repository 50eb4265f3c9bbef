#pragma once
// The disc in one drive, open for reading. Tracks count from 1; positions are absolute disc
// time (a normal first track starts at 0:02:00, after the two-second pregap).

#include <optional>

#include "platform/cd/CdMsf.h"

class CdDisc {
 public:
  virtual ~CdDisc() = default;
  // Number of tracks on the disc; -1 when the drive cannot tell.
  virtual int TrackCount() = 0;
  // Whether the track holds audio (false: a data track); nothing when the drive cannot tell.
  virtual std::optional<bool> IsAudioTrack(int track) = 0;
  virtual std::optional<CdMsf> TrackStart(int track) = 0;
  // The track's length one frame short of the next start (of the lead-out for the last track).
  virtual std::optional<CdMsf> TrackLength(int track) = 0;
  // The return code of the last query: 0 when it succeeded.
  virtual int LastError() const = 0;
};
