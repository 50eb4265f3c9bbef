#pragma once
// One audio track of a disc, read from its start as 44100 Hz 16-bit stereo PCM. Lengths and
// positions count bytes of that PCM (2352 a sector, 176400 a second).

#include <QtGlobal>

// Why a track could not be opened; the numbers are those the ripper's messages are keyed by.
enum class CdReadError : int {
  None = 0,
  Other = -1,
  Memory = 1,
  NoDisc = 12,
  InvalidTrack = 13,
  DriveBusy = 14,
  NotAudio = 17,
  InvalidDrive = 23,
};

class CdTrackReader {
 public:
  // The most one Read hands back.
  static constexpr int kMaxReadBytes = 20000;
  static constexpr int kSectorBytes = 2352;

  virtual ~CdTrackReader() = default;
  virtual qint64 Length() const = 0;
  virtual qint64 Position() const = 0;
  // Data remains to be read.
  virtual bool IsActive() const = 0;
  // Up to maxBytes (at most kMaxReadBytes) of the next PCM; 0 at the end or when the disc
  // could not be read even after retrying.
  virtual int Read(char* buffer, int maxBytes) = 0;
};
