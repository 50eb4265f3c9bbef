/*
 * Keeps a numbered list of CD drives and disc images and works their doors, discs and tracks
 * through libcdio. DriveNames fills the list and must run first, since until then every row number
 * is refused. Each later call rebuilds it, so a row may come to mean another drive, while the
 * door, lock and busy records are keyed by name and outlast the rebuild. Discs and tracks are
 * opened through openChecked, which examines an image's files before libcdio sees them.
 */
#include "platform/cd/LibcdioDrives.h"

#include <cdio/cdio.h>
#include <cdio/logging.h>
#include <cdio/mmc.h>
#include <cdio/mmc_ll_cmds.h>

#include <QDir>
#include <QFileInfo>

#include "platform/cd/DiscImageCheck.h"
#include "platform/cd/LibcdioDisc.h"
#include "platform/cd/LibcdioTrackReader.h"
#include "platform/log/Log.h"

namespace {

// libcdio writes its warnings to stderr; the program's log takes its errors instead.
void logLibcdio(cdio_log_level_t level, const char message[]) {
  // Debug, info and warning messages fall below this level and are dropped.
  if (level >= CDIO_LOG_ERROR) Log::error(QStringLiteral("libcdio: ") + QString::fromLocal8Bit(message));
}

// An image is opened only once its files have passed the checks: libcdio's own open of a pipe
// or device named in it would block.
CdIo_t* openHandle(const QString& name, bool image) {
  const QByteArray path = QFile::encodeName(name);
  if (!image) return cdio_open(path.constData(), DRIVER_DEVICE);
  // The suffix is compared in lower case, as in the check, so DISC.NRG is taken too. Whatever else
  // passed the check is a cue sheet.
  if (QFileInfo(name).suffix().toLower() == QLatin1String("nrg")) return cdio_open_nrg(path.constData());
  return cdio_open_cue(path.constData());
}

// A reader that keeps its drive marked busy while it lives.
class BusyDriveReader : public CdTrackReader {
 public:
  BusyDriveReader(std::unique_ptr<CdTrackReader> reader, std::shared_ptr<void> busy)
      : reader_(std::move(reader)), busy_(std::move(busy)) {}
  qint64 Length() const override { return reader_->Length(); }
  qint64 Position() const override { return reader_->Position(); }
  bool IsActive() const override { return reader_->IsActive(); }
  int Read(char* buffer, int maxBytes) override { return reader_->Read(buffer, maxBytes); }

 private:
  std::unique_ptr<CdTrackReader> reader_;
  // Never read: holding it is what keeps the weak pointer in readers_ from expiring.
  std::shared_ptr<void> busy_;
};

}  // namespace

std::unique_ptr<CdDrives> CreateCdDrives() { return std::make_unique<LibcdioDrives>(); }

LibcdioDrives::LibcdioDrives() {
  // A static local is initialised once, so libcdio is set up a single time however many of these
  // objects are made.
  static const bool initialised = [] {
    cdio_init();
    cdio_log_set_handler(logLibcdio);
    return true;
  }();
  (void)initialised;
}

QStringList LibcdioDrives::DriveNames() {
  drives_.clear();
  if (char** devices = cdio_get_devices(DRIVER_DEVICE)) {
    // The device list ends with a null pointer.
    for (char** device = devices; *device; ++device) drives_.append({QFile::decodeName(*device), false});
    cdio_free_device_list(devices);
  }
  const QString images = qEnvironmentVariable("QORVANE_CD_IMAGES");
  for (const QString& image : images.split(QDir::listSeparator(), Qt::SkipEmptyParts)) {
    const QString refusal = DiscImageCheck::Refusal(image);
    if (!refusal.isEmpty()) logRefusal(image, refusal);
    // A refused image still gets its row, so it is shown with its reason and the rows after it
    // keep the order of the variable.
    drives_.append({image, true, refusal});
  }
  QStringList names;
  for (const Drive& drive : drives_) names.append(drive.name);
  lastError_ = DRIVER_OP_SUCCESS;
  return names;
}

LibcdioDrives::Drive* LibcdioDrives::driveAt(int drive) {
  if (drive < 0 || drive >= drives_.size()) {
    lastError_ = DRIVER_OP_BAD_PARAMETER;
    return nullptr;
  }
  // The pointer leads into drives_ and dangles once DriveNames rebuilds the list, so it must not
  // be kept between calls.
  return &drives_[drive];
}

QString LibcdioDrives::Refusal(int drive) {
  const Drive* found = driveAt(drive);
  return found ? found->refusal : QString();
}

void LibcdioDrives::logRefusal(const QString& image, const QString& refusal) {
  Log::message(QStringLiteral("CD: Refusing disc image <%1>: %2").arg(image, refusal));
}

CdIo_t* LibcdioDrives::openChecked(Drive& drive, bool logRefused) {
  if (drive.image) {
    // Checked again: the files may have changed since the drives were listed.
    drive.refusal = DiscImageCheck::Refusal(drive.name);
    if (!drive.refusal.isEmpty()) {
      if (logRefused) logRefusal(drive.name, drive.refusal);
      return nullptr;
    }
  }
  // A real drive comes straight here, and its refusal stays empty.
  return openHandle(drive.name, drive.image);
}

std::unique_ptr<CdDisc> LibcdioDrives::OpenDisc(int drive) {
  Drive* found = driveAt(drive);
  if (!found) return nullptr;
  // An image with its door open counts as having no disc, though its files are still there.
  if (found->image && openImages_.contains(found->name)) {
    lastError_ = DRIVER_OP_NOT_PERMITTED;
    return nullptr;
  }
  CdIo_t* handle = openChecked(*found, true);
  lastError_ = handle ? DRIVER_OP_SUCCESS : DRIVER_OP_ERROR;
  if (!handle) return nullptr;
  return std::make_unique<LibcdioDisc>(handle);
}

bool LibcdioDrives::closeTray(const Drive& drive) {
  if (drive.image) {
    openImages_.remove(drive.name);
    lastError_ = DRIVER_OP_SUCCESS;
  } else {
    // libcdio takes the driver by pointer and may write back the one it used, so it needs a
    // variable.
    driver_id_t driver = DRIVER_DEVICE;
    lastError_ = cdio_close_tray(QFile::encodeName(drive.name).constData(), &driver);
  }
  return lastError_ == DRIVER_OP_SUCCESS;
}

bool LibcdioDrives::openTray(const Drive& drive) {
  if (drive.image) {
    openImages_.insert(drive.name);
    lastError_ = DRIVER_OP_SUCCESS;
  } else {
    lastError_ = cdio_eject_media_drive(QFile::encodeName(drive.name).constData());
  }
  // An open door cannot be locked, so the record is dropped for drives and images alike. After a
  // failed eject it stays, as the door may still be held.
  if (lastError_ == DRIVER_OP_SUCCESS) lockedDrives_.remove(drive.name);
  return lastError_ == DRIVER_OP_SUCCESS;
}

bool LibcdioDrives::setLock(const Drive& drive, bool locked) {
  if (drive.image) {
    lastError_ = DRIVER_OP_SUCCESS;
  } else {
    CdIo_t* handle = cdio_open(QFile::encodeName(drive.name).constData(), DRIVER_DEVICE);
    if (!handle) {
      lastError_ = DRIVER_OP_ERROR;
      return false;
    }
    // One command serves both ways: true prevents removal of the disc, false allows it again.
    lastError_ = mmc_prevent_allow_medium_removal(handle, false, locked, 0);
    cdio_destroy(handle);
  }
  // The record changes only after the drive has obeyed, so a refused lock or unlock leaves
  // IsDoorLocked as it was. For an image the record is the whole lock.
  if (lastError_ != DRIVER_OP_SUCCESS) return false;
  if (locked)
    lockedDrives_.insert(drive.name);
  else
    lockedDrives_.remove(drive.name);
  return true;
}

bool LibcdioDrives::Door(int drive, CdDoorAction action) {
  const Drive* found = driveAt(drive);
  if (!found) return false;
  switch (action) {
    case CdDoorAction::Close:
      return closeTray(*found);
    case CdDoorAction::Open:
      return openTray(*found);
    case CdDoorAction::Lock:
      return setLock(*found, true);
    case CdDoorAction::Unlock:
      return setLock(*found, false);
  }
  return false;
}

bool LibcdioDrives::IsDoorLocked(int drive) {
  const Drive* found = driveAt(drive);
  // This asks our own record, not the drive, so a lock set by another program is not seen.
  return found && lockedDrives_.contains(found->name);
}

bool LibcdioDrives::IsDoorOpen(int drive) {
  const Drive* found = driveAt(drive);
  if (!found) return false;
  if (found->image) return openImages_.contains(found->name);
  CdIo_t* handle = cdio_open(QFile::encodeName(found->name).constData(), DRIVER_DEVICE);
  if (!handle) return false;
  const int status = mmc_get_tray_status(handle);
  cdio_destroy(handle);
  lastError_ = status < 0 ? DRIVER_OP_ERROR : DRIVER_OP_SUCCESS;
  // libcdio gives 1 for an open tray and 0 for a closed one. A negative status is an error and
  // reads as not open.
  return status == 1;
}

// Opens the disc just long enough to count its tracks. lastError_ changes only for a bad row, so
// frequent polling does not overwrite the code of the last real operation.
bool LibcdioDrives::IsReady(int drive) {
  Drive* found = driveAt(drive);
  if (!found || (found->image && openImages_.contains(found->name))) return false;
  // Asked on every watch tick: a refusal was logged when the drives were listed.
  CdIo_t* handle = openChecked(*found, false);
  if (!handle) return false;
  const bool ready = cdio_get_num_tracks(handle) != CDIO_INVALID_TRACK;
  cdio_destroy(handle);
  return ready;
}

std::unique_ptr<CdTrackReader> LibcdioDrives::OpenTrack(int drive, int track, CdReadError& error) {
  Drive* found = driveAt(drive);
  if (!found) {
    error = CdReadError::InvalidDrive;
    return nullptr;
  }
  // A drive never read has no entry, and the empty weak pointer returned for it counts as expired.
  // Testing this first keeps a second request from touching a disc that is being read.
  if (!readers_.value(found->name).expired()) {
    error = CdReadError::DriveBusy;
    return nullptr;
  }
  if (found->image && openImages_.contains(found->name)) {
    error = CdReadError::NoDisc;
    return nullptr;
  }
  CdIo_t* handle = openChecked(*found, true);
  if (!handle) {
    error = CdReadError::NoDisc;
    return nullptr;
  }
  // Open owns the handle from here even when it fails, so destroying it on the null return would
  // free it twice.
  std::unique_ptr<CdTrackReader> reader = LibcdioTrackReader::Open(handle, track, error);
  if (!reader) return nullptr;
  // Only the token's lifetime matters, not its value. readers_ keeps it weakly, so destroying the
  // reader frees the drive with no call back here, and the next open replaces the expired entry.
  auto busy = std::make_shared<int>(0);
  readers_.insert(found->name, busy);
  return std::make_unique<BusyDriveReader>(std::move(reader), std::move(busy));
}
