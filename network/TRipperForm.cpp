/*
 * Shows the disc in the selected CD drive and has its titles looked up. Showing the window,
 * choosing a drive or server and the periodic drive watch all lead to CheckDisc, which reads the
 * table of contents, computes the disc id and starts the lookup. The lookup answers through the
 * private FreedbLookupTarget overrides, which fill the same widgets. The row count of
 * tracksListBox_ doubles as state: an empty list tells the drive watch that a ready disc is still
 * to be read.
 */
#include "network/TRipperForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QListWidget>

#include "core/ProcessValues.h"
#include "network/ripper/DiscId.h"
#include "network/ripper/EntryChooser.h"
#include "network/ripper/FreedbLookup.h"
#include "network/ripper/RipperGenres.h"
#include "network/ripper/TocReader.h"
#include "platform/cd/CdDrives.h"
#include "platform/log/Log.h"

TRipperForm::TRipperForm(EntryChooser& chooser, QWidget* owner)
    : QDialog(owner),
      chooser_(chooser),
      drives_(CreateCdDrives()),
      tocReader_(std::make_unique<TocReader>(*drives_)) {
  setObjectName(QStringLiteral("RipperForm"));
  setWindowTitle(QStringLiteral("The Quiv Ripper"));
  buildControls();
  // The base is private, so the conversion to it has to happen inside the class; std::make_unique
  // could not do it. The controls are built earlier because the overrides dereference them.
  FreedbLookupTarget& fields = *this;
  lookup_ = std::make_unique<FreedbLookup>(fields, DATADIR + QStringLiteral("/freedb"));
  // A combo row and a drive number are the same index, so sorting or filtering the rows would
  // address the wrong drive.
  drivesComboBox_->addItems(FillDriveList());
  for (int drive = 0; drive < drivesComboBox_->count(); ++drive) {
    if (drives_->IsDoorLocked(drive)) drives_->Door(drive, CdDoorAction::Unlock);
  }
  drivesComboBox_->setCurrentIndex(drivesComboBox_->count() > 0 ? 0 : -1);
}

TRipperForm::~TRipperForm() = default;

void TRipperForm::buildControls() {
  serverComboBox_ = new QComboBox(this);
  serverComboBox_->setObjectName(QStringLiteral("ServerComboBox"));
  const QString server = qEnvironmentVariable("QORVANE_FREEDB_SERVER");
  serverComboBox_->addItem(server.isEmpty() ? QString::fromLatin1(kDefaultFreedbServer) : server);
  serverComboBox_->setCurrentIndex(0);
  drivesComboBox_ = new QComboBox(this);
  drivesComboBox_->setObjectName(QStringLiteral("drivesComboBox"));
  genreComboBox_ = new QComboBox(this);
  genreComboBox_->setObjectName(QStringLiteral("GenreComboBox"));
  genreComboBox_->setEditable(true);
  genreComboBox_->addItems(RipperGenres());
  artist_ = new QLineEdit(this);
  artist_->setObjectName(QStringLiteral("Artist"));
  album_ = new QLineEdit(this);
  album_->setObjectName(QStringLiteral("Album"));
  year_ = new QLineEdit(this);
  year_->setObjectName(QStringLiteral("Year"));
  tracksListBox_ = new QListWidget(this);
  tracksListBox_->setObjectName(QStringLiteral("tracksListBox"));
  applyTrackNumCheckBox_ = new QCheckBox(QStringLiteral("Apply track numbers"), this);
  applyTrackNumCheckBox_->setObjectName(QStringLiteral("applyTrackNumCheckBox"));
  // Until the window's own form arrives with ripping, the fields stand in a plain column.
  auto* layout = new QFormLayout(this);
  layout->addRow(QStringLiteral("CDDB servers"), serverComboBox_);
  layout->addRow(QStringLiteral("CD drives"), drivesComboBox_);
  layout->addRow(QStringLiteral("Artist"), artist_);
  layout->addRow(QStringLiteral("Album"), album_);
  layout->addRow(QStringLiteral("Genre"), genreComboBox_);
  layout->addRow(QStringLiteral("Year"), year_);
  layout->addRow(QStringLiteral("Tracks"), tracksListBox_);
  layout->addRow(applyTrackNumCheckBox_);
  // activated: the user's choices only, not the rows the program sets.
  connect(drivesComboBox_, &QComboBox::activated, this, &TRipperForm::drivesComboBoxChange);
  connect(serverComboBox_, &QComboBox::activated, this, &TRipperForm::drivesComboBoxChange);
  connect(applyTrackNumCheckBox_, &QCheckBox::toggled, this, &TRipperForm::applyTrackNumCheckBoxChange);
}

QStringList TRipperForm::FillDriveList() { return drives_->DriveNames(); }

int TRipperForm::LastCdError() const { return tocReader_->LastError(); }

// Adds rows without clearing the list, so the caller empties it first, as CheckDisc does. The loop
// starts at 1 and stops below toc.size(): 13 entries give the 12 rows "Track 01" to "Track 12",
// and a single entry gives none.
bool TRipperForm::ReadToc(CdToc& toc, int drive) {
  if (!tocReader_->ReadToc(drive, toc)) return false;
  for (int track = 1; track < toc.size(); ++track) {
    auto* row =
        new QListWidgetItem(QStringLiteral("Track %1").arg(track, 2, 10, QLatin1Char('0')), tracksListBox_);
    row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
    row->setCheckState(Qt::Checked);
  }
  if (drivesComboBox_->currentIndex() >= 0)
    drives_->Door(drivesComboBox_->currentIndex(), CdDoorAction::Unlock);
  return true;
}

bool TRipperForm::ReadDiscId(int& discId, int drive, CdToc& toc) {
  if (!ReadToc(toc, drive)) return false;
  discId = DiscId::Compute(toc);
  return true;
}

void TRipperForm::clearDiscFields() {
  tracksListBox_->clear();
  artist_->clear();
  album_->clear();
  genreComboBox_->setCurrentIndex(0);
  year_->clear();
}

void TRipperForm::CheckDisc() {
  // A running lookup writes its titles by row index, so the rows are neither cleared nor reread
  // under it.
  if (lookup_->IsBusy()) return;
  clearDiscFields();
  // ReadDiscId leaves the id alone when it fails, so this -1 is what DiscId() then returns.
  discId_ = -1;
  const int drive = drivesComboBox_->currentIndex();
  if (drive < 0) {
    Log::message(QStringLiteral("ERROR No drives found!"));
    return;
  }
  toc_.clear();
  if (ReadDiscId(discId_, drive, toc_)) {
    Log::message(QStringLiteral("Ripper: DiscId found <%1> on drive <%2>")
                     .arg(DiscId::LogText(discId_), drivesComboBox_->currentText()));
    lookup_->Start(discId_, toc_);
  } else {
    Log::message(QStringLiteral("No DiscId found!"));
  }
}

void TRipperForm::drivesComboBoxChange() {
  const int drive = drivesComboBox_->currentIndex();
  // Closing the door reads nothing yet; DriveWatchStep reads the disc once the drive is ready,
  // provided the window is visible and the list empty.
  if (drives_->IsDoorOpen(drive)) {
    drives_->Door(drive, CdDoorAction::Close);
  } else if (drives_->IsReady(drive)) {
    CheckDisc();
  }
}

void TRipperForm::DriveWatchStep(int tickCounter) {
  if (!isVisible() || tickCounter % kDriveWatchTicks != 0 || lookup_->IsBusy()) return;
  const int drive = drivesComboBox_->currentIndex();
  if (drive < 0) return;
  const bool open = drives_->IsDoorOpen(drive);
  // Rows stand for a disc already read, which keeps CheckDisc from running on each watch step. A
  // failed read leaves the list empty, so it can be tried again 100 ticks later.
  if (!drives_->IsDoorLocked(drive) && !open && drives_->IsReady(drive) && tracksListBox_->count() == 0) {
    CheckDisc();
  } else if (open && tracksListBox_->count() > 0) {
    // A rip under way is aborted here once ripping exists.
    clearDiscFields();
  }
}

void TRipperForm::applyTrackNumCheckBoxChange() { lookup_->applyTrackNumCheckBoxChange(); }

void TRipperForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FormShow();
}

void TRipperForm::FormShow() {
  lookup_->GetSites();
  // CheckDisc returns before clearing anything when the lookup is busy. Emptying the list here
  // lets DriveWatchStep read the disc after the lookup ends.
  tracksListBox_->clear();
  CheckDisc();
}

QString TRipperForm::SelectedServer() const { return serverComboBox_->currentText(); }

// Filling the combo from code does not emit activated, so the new rows do not trigger
// drivesComboBoxChange.
void TRipperForm::SetServers(const QStringList& rows) {
  serverComboBox_->clear();
  serverComboBox_->addItems(rows);
  serverComboBox_->setCurrentIndex(0);
}

int TRipperForm::TrackRowCount() const { return tracksListBox_->count(); }

bool TRipperForm::ApplyTrackNumbers() const { return applyTrackNumCheckBox_->isChecked(); }

void TRipperForm::ShowDiscRecord(const DiscRecordFields& fields) {
  for (auto title = fields.titles.cbegin(); title != fields.titles.cend(); ++title) {
    // Title keys are row indexes from 0, so key 0 renames "Track 01". item() returns null past the
    // last row, and such a title is dropped.
    QListWidgetItem* row = tracksListBox_->item(title.key());
    if (!row) continue;
    row->setText(title.value());
    row->setCheckState(Qt::Checked);
  }
  artist_->setText(fields.artist);
  album_->setText(fields.album);
  if (fields.genre) {
    // MatchFixedString ignores case. No match gives -1, which falls back to row 0; a record
    // without a genre leaves the field as it is.
    const int row = genreComboBox_->findText(*fields.genre, Qt::MatchFixedString);
    genreComboBox_->setCurrentIndex(row > 0 ? row : 0);
  }
  if (fields.year) year_->setText(*fields.year);
}
