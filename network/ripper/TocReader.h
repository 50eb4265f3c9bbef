#pragma once
// Reads the table of contents of the disc in one drive: the start of every track, data tracks
// included, then the lead-out. A disc without any audio track reads as no disc.

#include "network/ripper/CCDDBTrackPosition.h"

class CdDrives;

class TocReader {
 public:
  explicit TocReader(CdDrives& drives) : drives_(drives) {}

  // Fills toc; false (toc empty) when there is no disc, no audio track, or any query fails.
  bool ReadToc(int drive, CdToc& toc);
  // The return code of the last drive query of the last read: 0 when it succeeded.
  int LastError() const { return lastError_; }

 private:
  CdDrives& drives_;
  int lastError_ = 0;
};
