#pragma once
// A disc (or disc image) opened through libcdio; closes it when destroyed.

#include "platform/cd/CdDisc.h"

struct _CdIo;

class LibcdioDisc : public CdDisc {
 public:
  // Takes ownership of an open libcdio handle.
  explicit LibcdioDisc(_CdIo* handle);
  ~LibcdioDisc() override;
  LibcdioDisc(const LibcdioDisc&) = delete;
  LibcdioDisc& operator=(const LibcdioDisc&) = delete;

  int TrackCount() override;
  std::optional<bool> IsAudioTrack(int track) override;
  std::optional<CdMsf> TrackStart(int track) override;
  std::optional<CdMsf> TrackLength(int track) override;
  int LastError() const override { return lastError_; }

 private:
  // The track's first sector as libcdio numbers it (the disc's track numbers may not start at 1).
  std::optional<int> startSector(int track);
  std::optional<int> trackNumber(int track);

  _CdIo* handle_;
  int lastError_ = 0;
};
