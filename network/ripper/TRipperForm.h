#pragma once
// The CD ripper: reads an audio CD, names its tracks and encodes them to MP3.
// Created once by the object factory, which also deletes it at exit; it has
// no Qt parent, so nothing else deletes it. The disc's table of contents, its
// id and the title lookups live in classes of their own beside it in ripper/,
// and so do the rip itself and the preview; the window holds the fields they
// fill and read.

#include <QDialog>
#include <QImage>
#include <QTimer>
#include <memory>

#include "controls/SkinBackground.h"
#include "network/ripper/CCDDBTrackPosition.h"
#include "network/ripper/FreedbLookupTarget.h"

namespace Ui {
class TRipperForm;
}

class CdDrives;
class EntryChooser;
class FreedbLookup;
class RipProcess;
class RipperPartner;
class TocReader;
class FormTexts;
class TrackPreview;

class TRipperForm : public QDialog, private FreedbLookupTarget {
  Q_OBJECT
 public:
  // The freedb server asked first; QORVANE_FREEDB_SERVER ("host:port") takes its place.
  static constexpr const char* kDefaultFreedbServer = "gnudb.gnudb.org:80";
  // The drive watch runs on every this many ticks of the ripper's timer.
  static constexpr int kDriveWatchTicks = 100;
  static constexpr int kTickMs = 10;
  static constexpr int kWidth = 800;
  static constexpr int kHeight = 750;

  explicit TRipperForm(EntryChooser& chooser, QWidget* owner = nullptr);
  ~TRipperForm() override;
  // The main window's library, devices and cover finder; null detaches.
  void SetPartner(RipperPartner* partner);
  RipperPartner* Partner() const { return partner_; }
  // The skin's window background; the window owns the copy and stretches it at the next paint.
  void SetBackgroundPicture(const QImage& picture);
  const QImage& BackgroundPicture() const { return background_.Picture(); }
  // The rows of the window's pop-up lists (drives, servers, genres...) are touched: their text
  // at least pixels high, as the main window's lists.
  void SetPopupTextPixels(int pixels);

  // The drive rows: each drive's name, and after a disc image that is not read the reason.
  QStringList FillDriveList();
  // The disc's table of contents; with it the track rows (ticked) and the drive's door unlocked.
  bool ReadToc(CdToc& toc, int drive);
  // ReadToc and, when it succeeds, the disc id into discId (kept as it was otherwise).
  bool ReadDiscId(int& discId, int drive, CdToc& toc);
  // Reads the selected drive's disc and starts its title lookup.
  void CheckDisc();
  // The drive watch: on every kDriveWatchTicks-th tick while shown, an opened door aborts a rip
  // and clears the window, and a ready disc in an empty window is read.
  void DriveWatchStep(int tickCounter);

  int DiscId() const { return discId_; }
  const CdToc& Toc() const { return toc_; }
  // The return code of the last drive query of the last table-of-contents read.
  int LastCdError() const;
  FreedbLookup& Lookup() { return *lookup_; }
  // The drives the rows name; ripping and the door actions use them too.
  CdDrives& Drives() { return *drives_; }
  RipProcess& Rip() { return *rip_; }
  TrackPreview& Preview() { return *preview_; }
  QTimer& RipTimer() { return ripTimer_; }

 public slots:
  // The drive combo's and the server combo's change: a drive's open door is closed; else a
  // ready drive is read.
  void drivesComboBoxChange();
  void applyTrackNumCheckBoxChange();
  void RipButtonClick();
  void AbortButtonClick();
  // One tick of RipTimer: the rip, else the drive watch; and the preview's top-up.
  void RipTimerTimer();
  void SelectAllButtonClick();
  void UnSelectAllButtonClick();
  void tracksListBoxClick();
  void renameButtonClick();
  void PlayButtonClick();
  void StopButtonClick();
  void findCoverButtonClick();
  void CloseButtonClick();

 protected:
  void showEvent(QShowEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  // Closing is refused while a track is encoded.
  void done(int result) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void FormShow();
  void FormCloseQuery();
  void readSettings();
  void clearDiscFields();
  void connectControls();
  void setTicks(Qt::CheckState state);

  // FreedbLookupTarget
  QString SelectedServer() const override;
  void SetServers(const QStringList& rows) override;
  int TrackRowCount() const override;
  bool ApplyTrackNumbers() const override;
  void ShowDiscRecord(const DiscRecordFields& fields) override;
  EntryChooser& Chooser() override { return chooser_; }

  std::unique_ptr<Ui::TRipperForm> ui_;
  SkinBackground background_;
  EntryChooser& chooser_;
  RipperPartner* partner_ = nullptr;
  std::unique_ptr<CdDrives> drives_;
  std::unique_ptr<TocReader> tocReader_;
  std::unique_ptr<FreedbLookup> lookup_;
  std::unique_ptr<TrackPreview> preview_;
  std::unique_ptr<RipProcess> rip_;
  std::unique_ptr<FormTexts> captions_;
  QTimer ripTimer_;
  CdToc toc_;
  int discId_ = -1;
};
