#pragma once
// The CD ripper: reads an audio CD, names its tracks and encodes them to MP3.
// Created once by the object factory, which also deletes it at exit; it has
// no Qt parent, so nothing else deletes it. The disc's table of contents, its
// id and the title lookups live in classes of their own under network/ripper/;
// the window holds the fields they fill.

#include <QDialog>
#include <QImage>
#include <memory>

#include "network/ripper/CCDDBTrackPosition.h"
#include "network/ripper/FreedbLookupTarget.h"

class CdDrives;
class EntryChooser;
class FreedbLookup;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class TocReader;

class TRipperForm : public QDialog, private FreedbLookupTarget {
  Q_OBJECT
 public:
  // The freedb server asked first; QORVANE_FREEDB_SERVER ("host:port") takes its place.
  static constexpr const char* kDefaultFreedbServer = "gnudb.gnudb.org:80";
  // The drive watch runs on every this many ticks of the ripper's timer.
  static constexpr int kDriveWatchTicks = 100;

  explicit TRipperForm(EntryChooser& chooser, QWidget* owner = nullptr);
  ~TRipperForm() override;
  // The skin's window background; the window owns the copy.
  void SetBackgroundPicture(const QImage& picture) { backgroundPicture_ = picture; }
  const QImage& BackgroundPicture() const { return backgroundPicture_; }

  // The drive names, in the order the drive rows take.
  QStringList FillDriveList();
  // The disc's table of contents; with it the track rows (ticked) and the drive's door unlocked.
  bool ReadToc(CdToc& toc, int drive);
  // ReadToc and, when it succeeds, the disc id into discId (kept as it was otherwise).
  bool ReadDiscId(int& discId, int drive, CdToc& toc);
  // Reads the selected drive's disc and starts its title lookup.
  void CheckDisc();
  // One tick of the ripper's timer: on every kDriveWatchTicks-th tick while shown, an opened
  // door clears the window and a ready disc in an empty window is read.
  void DriveWatchStep(int tickCounter);

  int DiscId() const { return discId_; }
  const CdToc& Toc() const { return toc_; }
  // The return code of the last drive query of the last table-of-contents read.
  int LastCdError() const;
  FreedbLookup& Lookup() { return *lookup_; }
  // The drives the rows name; ripping and the door actions use them too.
  CdDrives& Drives() { return *drives_; }

 public slots:
  // The drive combo's and the server combo's change: a drive's open door is closed; else a
  // ready drive is read.
  void drivesComboBoxChange();
  void applyTrackNumCheckBoxChange();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void FormShow();
  void clearDiscFields();
  void buildControls();

  // FreedbLookupTarget
  QString SelectedServer() const override;
  void SetServers(const QStringList& rows) override;
  int TrackRowCount() const override;
  bool ApplyTrackNumbers() const override;
  void ShowDiscRecord(const DiscRecordFields& fields) override;
  EntryChooser& Chooser() override { return chooser_; }

  QImage backgroundPicture_;
  EntryChooser& chooser_;
  std::unique_ptr<CdDrives> drives_;
  std::unique_ptr<TocReader> tocReader_;
  std::unique_ptr<FreedbLookup> lookup_;
  CdToc toc_;
  int discId_ = -1;

  QComboBox* serverComboBox_ = nullptr;
  QComboBox* drivesComboBox_ = nullptr;
  QComboBox* genreComboBox_ = nullptr;
  QLineEdit* artist_ = nullptr;
  QLineEdit* album_ = nullptr;
  QLineEdit* year_ = nullptr;
  QListWidget* tracksListBox_ = nullptr;
  QCheckBox* applyTrackNumCheckBox_ = nullptr;
};
