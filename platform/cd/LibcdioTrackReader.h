#pragma once
// A track read through libcdio-paranoia, which re-reads and checks overlapping sectors so that
// a scratched disc still gives clean audio; images are read the same way. Owns its handle.

#include <QByteArray>
#include <memory>

#include "platform/cd/CdTrackReader.h"

struct _CdIo;
struct cdrom_drive_s;
struct cdrom_paranoia_s;

class LibcdioTrackReader : public CdTrackReader {
 public:
  // Opens track (from 1) on the handle, which the reader then owns in every case; null with the
  // reason in error when the track cannot be read.
  static std::unique_ptr<LibcdioTrackReader> Open(_CdIo* handle, int track, CdReadError& error);
  ~LibcdioTrackReader() override;
  LibcdioTrackReader(const LibcdioTrackReader&) = delete;
  LibcdioTrackReader& operator=(const LibcdioTrackReader&) = delete;

  qint64 Length() const override;
  qint64 Position() const override { return position_; }
  bool IsActive() const override { return !failed_ && position_ < Length(); }
  int Read(char* buffer, int maxBytes) override;

 private:
  LibcdioTrackReader(_CdIo* handle, cdrom_drive_s* drive, cdrom_paranoia_s* paranoia, int firstSector,
                     int lastSector);

  _CdIo* handle_;
  cdrom_drive_s* drive_;
  cdrom_paranoia_s* paranoia_;
  int firstSector_;
  int lastSector_;
  int nextSector_;
  qint64 position_ = 0;
  bool failed_ = false;
  bool sawErrors_ = false;
  // The rest of the last sector read that did not fit the caller's buffer.
  QByteArray pending_;
};
