/*
 * Opens the disc once and queries it in three passes: is there an audio track, where do the tracks
 * start, how long is the last one. The drive's code is copied into lastError_ right after a query,
 * so an early return leaves the code of the query that failed.
 */
#include "network/ripper/TocReader.h"

#include "platform/cd/CdDrives.h"

bool TocReader::ReadToc(int drive, CdToc& toc) {
  toc.clear();
  const std::unique_ptr<CdDisc> disc = drives_.OpenDisc(drive);
  lastError_ = drives_.LastError();
  if (!disc) return false;
  const int tracks = disc->TrackCount();
  lastError_ = disc->LastError();
  if (tracks < 1) return false;
  bool audioFound = false;
  for (int track = 1; track <= tracks && !audioFound; ++track) {
    const std::optional<bool> audio = disc->IsAudioTrack(track);
    lastError_ = disc->LastError();
    if (!audio) return false;
    audioFound = *audio;
  }
  // A disc of data tracks only ends here with no failed query behind it.
  if (!audioFound) return false;
  for (int track = 1; track <= tracks; ++track) {
    const std::optional<CdMsf> start = disc->TrackStart(track);
    lastError_ = disc->LastError();
    if (!start) {
      toc.clear();
      return false;
    }
    toc.append({start->minute, start->second, start->frame});
  }
  const std::optional<CdMsf> length = disc->TrackLength(tracks);
  lastError_ = disc->LastError();
  if (!length) {
    toc.clear();
    return false;
  }
  // The drive reports the last track one frame short of the lead-out.
  const int leadOut = toc.last().FrameOffset() + length->Frames() + 1;
  // With a last start at frame 200000 and a length of 14999, the lead-out is frame 215000.
  const CdMsf end = CdMsf::FromFrames(leadOut);
  toc.append({end.minute, end.second, end.frame});
  return true;
}
