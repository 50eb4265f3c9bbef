#include "platform/cd/LibcdioTrackReader.h"

#include <cdio/cdio.h>
#include <cdio/paranoia/cdda.h>
#include <cdio/paranoia/paranoia.h>

#include <cstring>

#include "platform/log/Log.h"

namespace {

// Paranoia re-reads a bad sector this often before it gives up on it; unbounded, a deep scratch
// would hold the ripper's tick for minutes.
constexpr int kMaxRetries = 20;

// Paranoia reports read errors only through a callback without user data; reads run on one
// thread at a time per reader, so the flag is the calling thread's.
thread_local bool readFailed = false;

// A skip means paranoia gave up on a sector and filled it in: as much a failure as an error.
void paranoiaCallback(long, paranoia_cb_mode_t mode) {
  if (mode == PARANOIA_CB_READERR || mode == PARANOIA_CB_SKIP) readFailed = true;
}

}  // namespace

std::unique_ptr<LibcdioTrackReader> LibcdioTrackReader::Open(CdIo_t* handle, int track, CdReadError& error) {
  error = CdReadError::None;
  const track_t first = cdio_get_first_track_num(handle);
  const track_t count = cdio_get_num_tracks(handle);
  if (first == CDIO_INVALID_TRACK || count == CDIO_INVALID_TRACK) {
    cdio_destroy(handle);
    error = CdReadError::NoDisc;
    return nullptr;
  }
  if (track < 1 || track > int(count)) {
    cdio_destroy(handle);
    error = CdReadError::InvalidTrack;
    return nullptr;
  }
  const track_t number = track_t(int(first) + track - 1);
  if (cdio_get_track_format(handle, number) != TRACK_FORMAT_AUDIO) {
    cdio_destroy(handle);
    error = CdReadError::NotAudio;
    return nullptr;
  }
  cdrom_drive_t* drive = cdio_cddap_identify_cdio(handle, CDDA_MESSAGE_FORGETIT, nullptr);
  if (!drive) {
    cdio_destroy(handle);
    error = CdReadError::Other;
    return nullptr;
  }
  cdio_cddap_verbose_set(drive, CDDA_MESSAGE_FORGETIT, CDDA_MESSAGE_FORGETIT);
  if (cdio_cddap_open(drive) != 0) {
    cdio_cddap_close_no_free_cdio(drive);
    cdio_destroy(handle);
    error = CdReadError::Other;
    return nullptr;
  }
  // libcdio hands out audio sectors little-endian, drives and images alike; left at "unknown",
  // the library would guess from the first sectors and may swap a quiet track.
  drive->bigendianp = 0;
  const lsn_t firstSector = cdio_cddap_track_firstsector(drive, number);
  const lsn_t lastSector = cdio_cddap_track_lastsector(drive, number);
  cdrom_paranoia_t* paranoia = cdio_paranoia_init(drive);
  if (!paranoia) {
    cdio_cddap_close_no_free_cdio(drive);
    cdio_destroy(handle);
    error = CdReadError::Memory;
    return nullptr;
  }
  if (firstSector < 0 || lastSector < firstSector) {
    cdio_paranoia_free(paranoia);
    cdio_cddap_close_no_free_cdio(drive);
    cdio_destroy(handle);
    error = CdReadError::InvalidTrack;
    return nullptr;
  }
  cdio_paranoia_modeset(paranoia, PARANOIA_MODE_FULL ^ PARANOIA_MODE_NEVERSKIP);
  cdio_paranoia_seek(paranoia, firstSector, SEEK_SET);
  return std::unique_ptr<LibcdioTrackReader>(
      new LibcdioTrackReader(handle, drive, paranoia, int(firstSector), int(lastSector)));
}

LibcdioTrackReader::LibcdioTrackReader(CdIo_t* handle, cdrom_drive_t* drive, cdrom_paranoia_t* paranoia,
                                       int firstSector, int lastSector)
    : handle_(handle),
      drive_(drive),
      paranoia_(paranoia),
      firstSector_(firstSector),
      lastSector_(lastSector),
      nextSector_(firstSector) {}

LibcdioTrackReader::~LibcdioTrackReader() {
  cdio_paranoia_free(paranoia_);
  cdio_cddap_close_no_free_cdio(drive_);
  cdio_destroy(handle_);
}

qint64 LibcdioTrackReader::Length() const { return qint64(lastSector_ - firstSector_ + 1) * kSectorBytes; }

int LibcdioTrackReader::Read(char* buffer, int maxBytes) {
  maxBytes = qBound(0, maxBytes, kMaxReadBytes);
  int filled = 0;
  while (filled < maxBytes && !failed_) {
    if (pending_.isEmpty()) {
      if (nextSector_ > lastSector_) break;
      readFailed = false;
      const int16_t* sector = cdio_paranoia_read_limited(paranoia_, paranoiaCallback, kMaxRetries);
      // Paranoia reads ahead in runs of sectors and reports an error anywhere in a run once; the
      // sectors it then hands back may be filled in. From the first error on, each sector counts
      // only when it can also be read on its own.
      sawErrors_ = sawErrors_ || readFailed;
      if (sector && sawErrors_) {
        QByteArray check(kSectorBytes, Qt::Uninitialized);
        readFailed = cdio_cddap_read(drive_, check.data(), nextSector_, 1) != 1;
      }
      if (!sector || readFailed) {
        Log::error(QStringLiteral("CD: unable to read sector %1").arg(nextSector_));
        failed_ = true;
        break;
      }
      ++nextSector_;
      pending_ = QByteArray(reinterpret_cast<const char*>(sector), kSectorBytes);
    }
    const int take = qMin(maxBytes - filled, int(pending_.size()));
    std::memcpy(buffer + filled, pending_.constData(), size_t(take));
    pending_.remove(0, take);
    filled += take;
  }
  if (failed_) return 0;
  position_ += filled;
  return filled;
}
