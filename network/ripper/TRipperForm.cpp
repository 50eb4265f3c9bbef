/*
 * Runs the CD ripper window: it reads the disc in the chosen drive, lists its tracks, and passes
 * rips, previews and cover searches on to their helpers. CheckDisc reads the table of contents,
 * makes one row per track and starts the freedb lookup, whose record ShowDiscRecord writes over
 * the rows. One timer, running from FormShow to FormCloseQuery, drives the rip, the drive watch
 * and the preview. The track list is shared state: its being empty tells the drive watch that a
 * disc still has to be read. Closing is held back while a rip runs, unless the whole program is
 * ending.
 */
#include "network/ripper/TRipperForm.h"

#include <QAbstractItemView>
#include <QCloseEvent>
#include <QComboBox>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>

#include "controls/TouchRowDelegate.h"
#include "core/ProcessValues.h"
#include "core/TPropertyStorage.h"
#include "library/FormTexts.h"
#include "network/ripper/DiscId.h"
#include "network/ripper/EntryChooser.h"
#include "network/ripper/FreedbLookup.h"
#include "network/ripper/RipProcess.h"
#include "network/ripper/RipperGenres.h"
#include "network/ripper/RipperPartner.h"
#include "network/ripper/TocReader.h"
#include "network/ripper/TrackPreview.h"
#include "platform/cd/CdDrives.h"
#include "platform/log/Log.h"
#include "ui_TRipperForm.h"

namespace {

const QString kRipperSection = QStringLiteral("TRipperForm");
constexpr int kDefaultBitRateRow = 9;   // 160 kbps
constexpr int kDefaultPriorityRow = 3;  // "Above Normal"

}  // namespace

TRipperForm::TRipperForm(EntryChooser& chooser, QWidget* owner)
    : QDialog(owner, Qt::FramelessWindowHint),
      ui_(std::make_unique<Ui::TRipperForm>()),
      chooser_(chooser),
      drives_(CreateCdDrives()),
      tocReader_(std::make_unique<TocReader>(*drives_)),
      preview_(std::make_unique<TrackPreview>()) {
  ui_->setupUi(this);
  setObjectName(QStringLiteral("RipperForm"));
  setFixedSize(kWidth, kHeight);
  QPalette black = palette();
  black.setColor(QPalette::Window, Qt::black);
  setPalette(black);
  setAutoFillBackground(true);
  const QString server = qEnvironmentVariable("QORVANE_FREEDB_SERVER");
  ui_->ServerComboBox->addItem(server.isEmpty() ? QString::fromLatin1(kDefaultFreedbServer) : server);
  ui_->ServerComboBox->setCurrentIndex(0);
  ui_->GenreComboBox->addItems(RipperGenres());
  ui_->coverImagePanel->SetStretch(true);
  // The menu-like rows the style would draw in the pop-up lists take the style's own selection
  // colours; plain item rows take the style sheet's.
  for (QComboBox* combo : findChildren<QComboBox*>()) combo->setItemDelegate(new TouchRowDelegate(combo));
  // The rip works directly on the controls, so it can be made only after setupUi has created them.
  rip_ = std::make_unique<RipProcess>(*ui_, *drives_, *preview_);
  ripTimer_.setInterval(kTickMs);
  connectControls();
  FreedbLookupTarget& fields = *this;
  // Must exist before readSettings runs: restoring a ticked track number box fires toggled, and
  // that slot calls lookup_.
  lookup_ = std::make_unique<FreedbLookup>(fields, DATADIR + QStringLiteral("/freedb"));
  ui_->drivesComboBox->addItems(FillDriveList());
  // A door found locked at the start is released, because DriveWatchStep passes over a drive whose
  // door is locked.
  for (int drive = 0; drive < ui_->drivesComboBox->count(); ++drive) {
    if (drives_->IsDoorLocked(drive)) drives_->Door(drive, CdDoorAction::Unlock);
  }
  ui_->drivesComboBox->setCurrentIndex(ui_->drivesComboBox->count() > 0 ? 0 : -1);
  readSettings();
  clearDiscFields();
  // The captions as the form file has them; each showing sets their translation.
  captions_ = std::make_unique<FormTexts>(this);
}

// The window may go while a rip runs (the program ends): the partial track goes with it.
TRipperForm::~TRipperForm() {
  // Stopped first, so no further tick can reach the rip while it is taken down.
  ripTimer_.stop();
  rip_->AbortButtonClick();
  // A window that was closed has already stored its settings through done(); one still showing has
  // not.
  if (isVisible()) FormCloseQuery();
}

void TRipperForm::connectControls() {
  // activated: the user's choices only, not the rows the program sets.
  connect(ui_->drivesComboBox, &QComboBox::activated, this, &TRipperForm::drivesComboBoxChange);
  connect(ui_->ServerComboBox, &QComboBox::activated, this, &TRipperForm::drivesComboBoxChange);
  connect(ui_->applyTrackNumCheckBox, &QCheckBox::toggled, this, &TRipperForm::applyTrackNumCheckBoxChange);
  connect(ui_->RipButton, &QPushButton::clicked, this, &TRipperForm::RipButtonClick);
  connect(ui_->AbortButton, &QPushButton::clicked, this, &TRipperForm::AbortButtonClick);
  connect(ui_->SelectAllButton, &QPushButton::clicked, this, &TRipperForm::SelectAllButtonClick);
  connect(ui_->UnSelectAllButton, &QPushButton::clicked, this, &TRipperForm::UnSelectAllButtonClick);
  connect(ui_->tracksListBox, &QListWidget::itemClicked, this, &TRipperForm::tracksListBoxClick);
  connect(ui_->renameButton, &QPushButton::clicked, this, &TRipperForm::renameButtonClick);
  connect(ui_->PlayButton, &QPushButton::clicked, this, &TRipperForm::PlayButtonClick);
  connect(ui_->StopButton, &QPushButton::clicked, this, &TRipperForm::StopButtonClick);
  connect(ui_->findCoverButton, &QPushButton::clicked, this, &TRipperForm::findCoverButtonClick);
  connect(ui_->CloseButton, &QToolButton::clicked, this, &TRipperForm::CloseButtonClick);
  connect(&ripTimer_, &QTimer::timeout, this, &TRipperForm::RipTimerTimer);
}

// A stored row beyond a list (a drive that is gone) leaves that list without a selection. A stored
// -1 is what a start without any drive wrote, no choice of the operator's: the first drive stays.
void TRipperForm::readSettings() {
  const int drive = TPropertyStorage::ReadInteger(kRipperSection, QStringLiteral("DrivesIndex"),
                                                  ui_->drivesComboBox->currentIndex());
  if (drive >= 0) ui_->drivesComboBox->setCurrentIndex(drive);
  ui_->bitrateComboBox->setCurrentIndex(
      TPropertyStorage::ReadInteger(kRipperSection, QStringLiteral("BitRateIndex"), kDefaultBitRateRow));
  ui_->priorityComboBox->setCurrentIndex(
      TPropertyStorage::ReadInteger(kRipperSection, QStringLiteral("PriorityIndex"), kDefaultPriorityRow));
  ui_->seperatorComboBox->setCurrentIndex(
      TPropertyStorage::ReadInteger(kRipperSection, QStringLiteral("SeperatorIndex"), 0));
  ui_->applyTrackNumCheckBox->setChecked(
      TPropertyStorage::ReadBool(kRipperSection, QStringLiteral("ApplyTrackNr"), false));
}

void TRipperForm::SetPartner(RipperPartner* partner) {
  partner_ = partner;
  rip_->SetPartner(partner);
}

void TRipperForm::SetBackgroundPicture(const QImage& picture) {
  // Starting from a fresh SkinBackground drops the previous picture, so a null picture takes the
  // window back to its plain background.
  background_ = SkinBackground();
  if (!picture.isNull()) background_.SetPicture(picture);
  update();
}

void TRipperForm::SetPopupTextPixels(int pixels) {
  for (QComboBox* combo : findChildren<QComboBox*>()) {
    auto* rows = qobject_cast<TouchRowDelegate*>(combo->itemDelegate());
    if (rows == nullptr) continue;
    rows->SetMinimumPixels(pixels);
    // Rows already laid out keep their old height until the list lays them out again.
    QAbstractItemView* list = combo->view();
    list->doItemsLayout();
    // A drive's path is read whole: the list may be wider than its box, by room for a scroll bar too.
    const int scrollBar = list->verticalScrollBar()->sizeHint().width();
    const int wide = list->sizeHintForColumn(0) + 2 * list->frameWidth() + scrollBar;
    // With a column hint of 300, a frame of 1 and a scroll bar of 16 the list asks for 300 + 2 +
    // 16 = 318 pixels. It never asks for more than the window's own width.
    list->setMinimumWidth(std::min(wide, width()));
  }
}

void TRipperForm::paintEvent(QPaintEvent* event) {
  QDialog::paintEvent(event);
  QPainter painter(this);
  background_.Paint(painter, size(), palette().window().color());
}

// The row number doubles as the drive number in every call to drives_, so a refused drive keeps
// its row and only gains a note, as in "/dev/sr0 (refused: no access)". Leaving it out would shift
// the drives after it.
QStringList TRipperForm::FillDriveList() {
  QStringList rows = drives_->DriveNames();
  for (int drive = 0; drive < rows.size(); ++drive) {
    const QString refusal = drives_->Refusal(drive);
    if (!refusal.isEmpty()) rows[drive] += QStringLiteral(" (refused: %1)").arg(refusal);
  }
  return rows;
}

int TRipperForm::LastCdError() const { return tocReader_->LastError(); }

bool TRipperForm::ReadToc(CdToc& toc, int drive) {
  if (!tocReader_->ReadToc(drive, toc)) return false;
  // Track numbers start at 1 and the last entry of the table gets no row: 11 entries give "Track
  // 01" to "Track 10". Row n therefore stands for track n + 1. Rows are appended, so the caller
  // has to empty the list first.
  for (int track = 1; track < toc.size(); ++track) {
    auto* row = new QListWidgetItem(QStringLiteral("Track %1").arg(track, 2, 10, QLatin1Char('0')),
                                    ui_->tracksListBox);
    row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
    row->setCheckState(Qt::Checked);
  }
  if (ui_->drivesComboBox->currentIndex() >= 0)
    drives_->Door(ui_->drivesComboBox->currentIndex(), CdDoorAction::Unlock);
  return true;
}

// On failure discId keeps the value it came with; CheckDisc sets it to -1 beforehand for that
// reason.
bool TRipperForm::ReadDiscId(int& discId, int drive, CdToc& toc) {
  if (!ReadToc(toc, drive)) return false;
  discId = DiscId::Compute(toc);
  return true;
}

// Leaves the cover alone; CheckDisc drops that itself. Genre row 0 is the empty one, meaning no
// genre.
void TRipperForm::clearDiscFields() {
  ui_->tracksListBox->clear();
  ui_->Artist->clear();
  ui_->Album->clear();
  ui_->GenreComboBox->setCurrentIndex(0);
  ui_->Year->clear();
}

void TRipperForm::CheckDisc() {
  // A running lookup still belongs to the rows on show, so they are neither cleared nor read again
  // until it has ended.
  if (lookup_->IsBusy()) return;
  clearDiscFields();
  // A cover chosen for the last disc is not this one's.
  ui_->coverImagePanel->SetPicture(QImage());
  discId_ = -1;
  const int drive = ui_->drivesComboBox->currentIndex();
  if (drive < 0) {
    Log::message(QStringLiteral("ERROR No drives found!"));
    return;
  }
  toc_.clear();
  // If the read fails the list stays empty, so DriveWatchStep tries again on a later watch tick
  // while the drive is ready and its door unlocked.
  if (ReadDiscId(discId_, drive, toc_)) {
    Log::message(QStringLiteral("Ripper: DiscId found <%1> on drive <%2>")
                     .arg(DiscId::LogText(discId_), ui_->drivesComboBox->currentText()));
    lookup_->Start(discId_, toc_);
  } else {
    Log::message(QStringLiteral("No DiscId found!"));
  }
}

// Serves both the drive and the server box. activated also fires when the same row is picked
// again, which makes that a way to repeat the lookup. An open door is only closed here; with an
// empty list, the drive watch reads the disc once the drive is ready.
void TRipperForm::drivesComboBoxChange() {
  const int drive = ui_->drivesComboBox->currentIndex();
  if (drives_->IsDoorOpen(drive)) {
    drives_->Door(drive, CdDoorAction::Close);
  } else if (drives_->IsReady(drive)) {
    CheckDisc();
  }
}

// Acts on every kDriveWatchTicks-th tick only, and not while hidden or during a lookup.
void TRipperForm::DriveWatchStep(int tickCounter) {
  if (!isVisible() || tickCounter % kDriveWatchTicks != 0 || lookup_->IsBusy()) return;
  const int drive = ui_->drivesComboBox->currentIndex();
  if (drive < 0) return;
  const bool open = drives_->IsDoorOpen(drive);
  // The empty list keeps a disc from being read again at each watch step: once its rows are there,
  // this branch stays shut until they are cleared.
  if (!drives_->IsDoorLocked(drive) && !open && drives_->IsReady(drive) && ui_->tracksListBox->count() == 0) {
    CheckDisc();
  } else if (open && ui_->tracksListBox->count() > 0) {
    // The rip takes its tracks from these rows, so it is aborted before they are removed.
    rip_->AbortButtonClick();
    clearDiscFields();
  }
}

void TRipperForm::applyTrackNumCheckBoxChange() { lookup_->applyTrackNumCheckBoxChange(); }

void TRipperForm::RipButtonClick() { rip_->RipButtonClick(); }

void TRipperForm::AbortButtonClick() { rip_->AbortButtonClick(); }

void TRipperForm::RipTimerTimer() {
  // The drive is looked at only on ticks the rip leaves over, while the preview gets its tick in
  // either case.
  if (rip_->RipTimerTimer()) DriveWatchStep(rip_->TickCounter());
  preview_->Tick();
}

void TRipperForm::setTicks(Qt::CheckState state) {
  for (int row = 0; row < ui_->tracksListBox->count(); ++row)
    ui_->tracksListBox->item(row)->setCheckState(state);
}

void TRipperForm::SelectAllButtonClick() { setTicks(Qt::Checked); }

void TRipperForm::UnSelectAllButtonClick() { setTicks(Qt::Unchecked); }

void TRipperForm::tracksListBoxClick() {
  if (QListWidgetItem* row = ui_->tracksListBox->currentItem()) ui_->renameEdit->setText(row->text());
}

void TRipperForm::renameButtonClick() {
  QListWidgetItem* row = ui_->tracksListBox->currentItem();
  // An empty text is refused, because the row's text is what the track's file name and tags are
  // made from.
  if (ui_->renameEdit->text().isEmpty() || !row) return;
  row->setText(ui_->renameEdit->text());
}

void TRipperForm::PlayButtonClick() {
  const int row = ui_->tracksListBox->currentRow();
  if (row < 0) return;
  preview_->Stop();
  // Devices are numbered from 1, so the first one is used while no partner is attached.
  int device = 1;
  if (partner_) device = partner_->PreviewSwitchOn() ? partner_->PreviewDevice() : partner_->PlaybackDevice();
  // Rows count from 0 and tracks from 1: the third row, row 2, plays track 3.
  preview_->Play(*drives_, ui_->drivesComboBox->currentIndex(), row + 1, device);
}

void TRipperForm::StopButtonClick() { preview_->Stop(); }

void TRipperForm::findCoverButtonClick() {
  if (!partner_) return;
  partner_->FindCover(ui_->Artist->text(), ui_->Album->text());
  const QImage cover = partner_->FoundCover();
  // Leaving the finder without a pick returns a null image, and the cover already on show then
  // stays.
  if (!cover.isNull()) ui_->coverImagePanel->SetPicture(cover);
}

void TRipperForm::CloseButtonClick() { close(); }

void TRipperForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FormShow();
}

void TRipperForm::FormShow() {
  captions_->Translate();
  TPropertyStorage::RestoreFormPosition(this, true);
  lookup_->GetSites();
  // CheckDisc returns early while a lookup is busy and would leave old rows standing. Emptied
  // here, the list lets the drive watch read the disc later.
  ui_->tracksListBox->clear();
  CheckDisc();
  Log::message(QStringLiteral("Ripper: Getting music roots"));
  ui_->MusicRootsListBox->clear();
  if (partner_) ui_->MusicRootsListBox->addItems(partner_->RootPaths());
  ui_->MusicRootsListBox->setCurrentRow(0);
  // Started last, so the first tick finds the disc fields and the root folders already set up.
  ripTimer_.start();
}

// Reached from done(), and from the destructor if the window is still showing. Stopping the timer
// means no rip, watch or preview step runs while the window is hidden. The values go under the
// keys that readSettings reads at the next start.
void TRipperForm::FormCloseQuery() {
  Log::message(objectName() + QStringLiteral(": FormCloseQuery"));
  ripTimer_.stop();
  TPropertyStorage::SaveFormPosition(this);
  TPropertyStorage::WriteInteger(kRipperSection, QStringLiteral("DrivesIndex"),
                                 ui_->drivesComboBox->currentIndex());
  TPropertyStorage::WriteInteger(kRipperSection, QStringLiteral("BitRateIndex"),
                                 ui_->bitrateComboBox->currentIndex());
  TPropertyStorage::WriteInteger(kRipperSection, QStringLiteral("PriorityIndex"),
                                 ui_->priorityComboBox->currentIndex());
  TPropertyStorage::WriteInteger(kRipperSection, QStringLiteral("SeperatorIndex"),
                                 ui_->seperatorComboBox->currentIndex());
  TPropertyStorage::WriteBool(kRipperSection, QStringLiteral("ApplyTrackNr"),
                              ui_->applyTrackNumCheckBox->isChecked());
  TPropertyStorage::WriteInteger(kRipperSection, QStringLiteral("ServerIndex"),
                                 ui_->ServerComboBox->currentIndex());
}

// Ignoring the event keeps the window open during a rip. Otherwise the base class goes on to
// reject() and so to done(), where the settings are saved.
void TRipperForm::closeEvent(QCloseEvent* event) {
  if (rip_->IsRipping() && !ApplicationClosing.load()) {
    event->ignore();
    return;
  }
  QDialog::closeEvent(event);
}

void TRipperForm::done(int result) {
  // The player closing ends a rip as Abort does; otherwise the window stays while a track is encoded.
  if (rip_->IsRipping() && ApplicationClosing.load()) rip_->AbortButtonClick();
  // Checked here as well as in closeEvent(), because Escape comes through reject() without any
  // close event.
  if (rip_->IsRipping()) return;
  FormCloseQuery();
  QDialog::done(result);
}

QString TRipperForm::SelectedServer() const { return ui_->ServerComboBox->currentText(); }

void TRipperForm::SetServers(const QStringList& rows) {
  ui_->ServerComboBox->clear();
  ui_->ServerComboBox->addItems(rows);
  // Setting the row from code does not fire activated, so a new server list does not start another
  // disc check.
  ui_->ServerComboBox->setCurrentIndex(0);
}

int TRipperForm::TrackRowCount() const { return ui_->tracksListBox->count(); }

bool TRipperForm::ApplyTrackNumbers() const { return ui_->applyTrackNumCheckBox->isChecked(); }

void TRipperForm::ShowDiscRecord(const DiscRecordFields& fields) {
  for (auto title = fields.titles.cbegin(); title != fields.titles.cend(); ++title) {
    // Titles are keyed by row number from 0. A record with more titles than the disc has tracks
    // gives a null item here, and the surplus title is skipped.
    QListWidgetItem* row = ui_->tracksListBox->item(title.key());
    if (!row) continue;
    row->setText(title.value());
    row->setCheckState(Qt::Checked);
  }
  ui_->Artist->setText(fields.artist);
  ui_->Album->setText(fields.album);
  // Genre and year are optional, and a missing one leaves its control as it is; artist and album
  // are overwritten in any case.
  if (fields.genre) {
    // MatchFixedString ignores case, so "rock" finds a "Rock" row. An unknown genre gives -1,
    // which becomes row 0, no genre.
    const int row = ui_->GenreComboBox->findText(*fields.genre, Qt::MatchFixedString);
    ui_->GenreComboBox->setCurrentIndex(row > 0 ? row : 0);
  }
  if (fields.year) ui_->Year->setText(*fields.year);
}
