/*
 * Answers questions about a disc's tracks from one open libcdio handle. Callers count tracks from
 * 1, so the track queries first go through trackNumber, which checks the range and turns the count
 * into the disc's own number. Sectors then become minutes, seconds and frames. Each query leaves
 * its outcome in lastError_ for LastError.
 */
#include "platform/cd/LibcdioDisc.h"

#include <cdio/cdio.h>

namespace {
// libcdio counts sectors from the end of the two-second pregap; the disc's own clock does not.
constexpr int kPregapFrames = CDIO_PREGAP_SECTORS;
}  // namespace

LibcdioDisc::LibcdioDisc(CdIo_t* handle) : handle_(handle) {}

LibcdioDisc::~LibcdioDisc() { cdio_destroy(handle_); }

int LibcdioDisc::TrackCount() {
  const track_t count = cdio_get_num_tracks(handle_);
  lastError_ = count == CDIO_INVALID_TRACK ? DRIVER_OP_ERROR : DRIVER_OP_SUCCESS;
  return count == CDIO_INVALID_TRACK ? -1 : int(count);
}

std::optional<int> LibcdioDisc::trackNumber(int track) {
  const track_t first = cdio_get_first_track_num(handle_);
  // A failed count is -1, so the range test below then refuses every track.
  const int count = TrackCount();
  if (first == CDIO_INVALID_TRACK || track < 1 || track > count) {
    lastError_ = DRIVER_OP_BAD_PARAMETER;
    return std::nullopt;
  }
  lastError_ = DRIVER_OP_SUCCESS;
  // On a disc of three tracks whose first is numbered 5, track 2 gives 5 + 2 - 1 = 6.
  return int(first) + track - 1;
}

std::optional<bool> LibcdioDisc::IsAudioTrack(int track) {
  const std::optional<int> number = trackNumber(track);
  if (!number) return std::nullopt;
  const track_format_t format = cdio_get_track_format(handle_, track_t(*number));
  if (format == TRACK_FORMAT_ERROR) {
    lastError_ = DRIVER_OP_ERROR;
    return std::nullopt;
  }
  return format == TRACK_FORMAT_AUDIO;
}

std::optional<int> LibcdioDisc::startSector(int track) {
  const std::optional<int> number = trackNumber(track);
  if (!number) return std::nullopt;
  const lsn_t sector = cdio_get_track_lsn(handle_, track_t(*number));
  if (sector == CDIO_INVALID_LSN) {
    lastError_ = DRIVER_OP_ERROR;
    return std::nullopt;
  }
  return int(sector);
}

std::optional<CdMsf> LibcdioDisc::TrackStart(int track) {
  const std::optional<int> sector = startSector(track);
  if (!sector) return std::nullopt;
  // Sector 0 becomes frame 150, which is 0:02:00 on the disc's clock.
  return CdMsf::FromFrames(*sector + kPregapFrames);
}

std::optional<CdMsf> LibcdioDisc::TrackLength(int track) {
  const std::optional<int> start = startSector(track);
  if (!start) return std::nullopt;
  const std::optional<int> number = trackNumber(track);
  // The last track has no successor to end it, so its end is the start of the lead-out.
  const bool last = track == TrackCount();
  const lsn_t end =
      cdio_get_track_lsn(handle_, last ? track_t(CDIO_CDROM_LEADOUT_TRACK) : track_t(*number + 1));
  if (end == CDIO_INVALID_LSN || int(end) <= *start) {
    lastError_ = DRIVER_OP_ERROR;
    return std::nullopt;
  }
  lastError_ = DRIVER_OP_SUCCESS;
  // Start 0 and end 4500 give 4499 frames, or 0:59:74.
  return CdMsf::FromFrames(int(end) - *start - 1);
}
