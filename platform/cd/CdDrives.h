#pragma once
// The CD drives the ripper can read: the computer's drives, then any disc images named for
// checks. Drives are numbered by their row in DriveNames(); a drive's door is locked only when
// this program locked it.

#include <QStringList>
#include <memory>

#include "platform/cd/CdDisc.h"
#include "platform/cd/CdTrackReader.h"

enum class CdDoorAction { Close = 0, Open = 1, Lock = 2, Unlock = 3 };

class CdDrives {
 public:
  virtual ~CdDrives() = default;
  // Lists the drives anew and returns their names.
  virtual QStringList DriveNames() = 0;
  // Why the drive, a disc image, is not read (its data file is a pipe, say), as last checked;
  // empty for a drive that may be read.
  virtual QString Refusal(int drive) = 0;
  // The disc in the drive, or null when there is none to read (LastError says why).
  virtual std::unique_ptr<CdDisc> OpenDisc(int drive) = 0;
  virtual bool Door(int drive, CdDoorAction action) = 0;
  virtual bool IsDoorLocked(int drive) = 0;
  virtual bool IsDoorOpen(int drive) = 0;
  // A disc is in and its table of contents can be read.
  virtual bool IsReady(int drive) = 0;
  // Track (from 1) of the drive's disc, open for reading; null with the reason in error. One
  // track of a drive is read at a time: a second open while a reader lives is DriveBusy.
  virtual std::unique_ptr<CdTrackReader> OpenTrack(int drive, int track, CdReadError& error) = 0;
  // The return code of the last drive operation: 0 when it succeeded.
  virtual int LastError() const = 0;
};

// The drives over libcdio. QORVANE_CD_IMAGES (image paths separated by ':') adds disc images
// (.cue with its .bin, .nrg) after the real drives, each named by its path. An image whose files
// are not all regular files within their caps is listed, with its Refusal, and never opened.
std::unique_ptr<CdDrives> CreateCdDrives();
