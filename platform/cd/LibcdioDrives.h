#pragma once
// The CD drives over libcdio: the system's drives by device path, then the disc images named in
// QORVANE_CD_IMAGES by their file path. An image's door is a state of ours (open after an
// eject, closed after a close); a closed image is ready while it opens. An image reaches libcdio
// only once its files pass DiscImageCheck, at the listing and again at every open.

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include "platform/cd/CdDrives.h"

struct _CdIo;

class LibcdioDrives : public CdDrives {
 public:
  LibcdioDrives();

  QStringList DriveNames() override;
  QString Refusal(int drive) override;
  std::unique_ptr<CdDisc> OpenDisc(int drive) override;
  bool Door(int drive, CdDoorAction action) override;
  bool IsDoorLocked(int drive) override;
  bool IsDoorOpen(int drive) override;
  bool IsReady(int drive) override;
  std::unique_ptr<CdTrackReader> OpenTrack(int drive, int track, CdReadError& error) override;
  int LastError() const override { return lastError_; }

 private:
  struct Drive {
    QString name;
    bool image = false;
    QString refusal;  // why the image may not be opened, as last checked
  };
  Drive* driveAt(int drive);
  // libcdio's handle on the drive's disc; null for an image that fails its checks (logged when
  // logRefused) or a disc libcdio cannot open.
  _CdIo* openChecked(Drive& drive, bool logRefused);
  static void logRefusal(const QString& image, const QString& refusal);
  bool closeTray(const Drive& drive);
  bool openTray(const Drive& drive);
  bool setLock(const Drive& drive, bool locked);

  QList<Drive> drives_;
  QSet<QString> openImages_;    // images whose door we opened
  QSet<QString> lockedDrives_;  // drives this program locked
  // A token per drive that a track reader holds while it lives: the drive is busy till then.
  QHash<QString, std::weak_ptr<void>> readers_;
  int lastError_ = 0;
};
