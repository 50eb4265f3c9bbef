/*
 * Rips the ticked rows one after another as a state machine driven by RipTimerTimer. A tick starts
 * a track, moves one block from the disc to the encoder, or closes a finished track. currentTrack_
 * is the row being worked on, with -1 for idle; ripping_ says that reader and encoder are running;
 * song_ and path_ belong to the file being written. AbortButtonClick is the shared way back to
 * idle, used by the normal end and the failures as well, and currentTrack_ decides there whether
 * the file is deleted.
 */
#include "network/ripper/RipProcess.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QLocale>

#include "core/ShowMessageDialog.h"
#include "core/Translator.h"
#include "library/EmbeddedCover.h"
#include "library/TagAccess.h"
#include "network/ripper/RipperNames.h"
#include "network/ripper/RipperPartner.h"
#include "network/ripper/TrackPreview.h"
#include "platform/cd/CdDrives.h"
#include "platform/log/Log.h"
#include "ui_TRipperForm.h"

namespace {

constexpr int kRipErrorIcon = 16;
constexpr qint64 kPcmBytesPerSecond =
    qint64(Mp3Encoder::kSampleRate) * Mp3Encoder::kChannels * Mp3Encoder::kBitsPerSample / 8;

// Whole seconds of PCM, rounded.
int pcmSeconds(qint64 bytes) { return int((bytes + kPcmBytesPerSecond / 2) / kPcmBytesPerSecond); }

QString errorCaption() { return QStringLiteral("Error"); }

// Tells the user a folder could not be made; the rip goes on and the encoder then fails.
void ensureFolder(const QString& folder, const QString& message) {
  // An existing folder counts as success, and mkpath also creates missing parents.
  if (QFileInfo(folder).isDir() || QDir().mkpath(folder)) return;
  ShowMessageDialog(message, errorCaption(), kRipErrorIcon);
}

// The row as the tag choice and the separator split it.
RipperNames::TrackTags rowTags(const Ui::TRipperForm& ui, int row) {
  const QListWidgetItem* item = ui.tracksListBox->item(row);
  const int choice = ui.ID3Radio2->isChecked() ? 2 : ui.ID3Radio1->isChecked() ? 1 : 0;
  return RipperNames::SplitRow(static_cast<RipperNames::TagChoice>(choice), ui.seperatorComboBox->currentText(),
                               item ? item->text() : QString(), ui.Artist->text());
}

}  // namespace

// The block starts uninitialised since pumpBlock fills it before use and passes on just the bytes
// that were read.
RipProcess::RipProcess(Ui::TRipperForm& ui, CdDrives& drives, TrackPreview& preview)
    : ui_(ui), drives_(drives), preview_(preview), block_(CdTrackReader::kMaxReadBytes, Qt::Uninitialized) {}

RipProcess::~RipProcess() = default;

// The preview counts too: while it holds its stream, startTrack is not entered.
bool RipProcess::HoldsStream() const { return stream_ != nullptr || preview_.IsHeld(); }

QString RipProcess::StreamErrorText(int code) {
  switch (code) {
    case -1:
      return QStringLiteral("Some other mystery problem");
    case 1:
      return QStringLiteral("There is insufficent memory");
    case 6:
      return QStringLiteral(
          "The sample format is not supported by the device/drivers. If using the BASS_SAMPLE_FLOAT flag, it "
          "could be that floating-point channels are not supported (ie. no WDM drivers).");
    case 8:
      return QStringLiteral("BASS_Init has not been successfully called.");
    case 12:
      return QStringLiteral("There's no CD in the drive");
    case 13:
      return QStringLiteral("Track is invalid");
    case 14:
      return QStringLiteral("A stream using this drive already exists.");
    case 17:
      return QStringLiteral("The track is not an audio track");
    case 20:
      return QStringLiteral("The BASS_CD_SUBCHANNEL and BASS_SAMPLE_FLOAT flags can not be used together");
    case 23:
      return QStringLiteral("Drive is invalid");
    case 37:
      return QStringLiteral("Reading sub-channel data is not supported by the drive");
    case 42:
      return QStringLiteral(
          "The device/drivers do not support the requested speaker(s), or you're attempting to assign a stereo "
          "stream to a mono speaker.");
    default:
      return QString();
  }
}

void RipProcess::ShowBassError(const QString& text, int errorCode) {
  ShowMessageDialog(QStringLiteral("%1\n(error code: %2)").arg(text).arg(errorCode), errorCaption(), kRipErrorIcon);
}

// Looks strictly below the current row, so -1 begins at row 0. With row 2 current and rows 0 and 4
// ticked, the answer is 4; row 0 is not gone back to.
int RipProcess::NextTrackToRip() const {
  for (int row = 0; row < ui_.tracksListBox->count(); ++row) {
    if (row > currentTrack_ && ui_.tracksListBox->item(row)->checkState() == Qt::Checked) return row;
  }
  Log::message(QStringLiteral("No more track! Returning -1"));
  return -1;
}

QString RipProcess::GetTrackTitle(int row) const {
  if (row < 0) return QStringLiteral("Unknown");
  return rowTags(ui_, row).title;
}

QString RipProcess::GetTrackArtist(int row) const {
  if (row < 0) return QStringLiteral("Unknown");
  return rowTags(ui_, row).artist;
}

void RipProcess::setInputsEnabled(bool enabled) {
  // The casts give the list one element type, which the braces need to be deduced.
  for (QWidget* input : {static_cast<QWidget*>(ui_.ServerComboBox), static_cast<QWidget*>(ui_.drivesComboBox),
                         static_cast<QWidget*>(ui_.Artist), static_cast<QWidget*>(ui_.Album),
                         static_cast<QWidget*>(ui_.GenreComboBox), static_cast<QWidget*>(ui_.Year),
                         static_cast<QWidget*>(ui_.renameButton), static_cast<QWidget*>(ui_.tracksListBox),
                         static_cast<QWidget*>(ui_.MusicRootsListBox), static_cast<QWidget*>(ui_.SelectAllButton),
                         static_cast<QWidget*>(ui_.UnSelectAllButton), static_cast<QWidget*>(ui_.RipButton),
                         static_cast<QWidget*>(ui_.PlayButton), static_cast<QWidget*>(ui_.StopButton),
                         static_cast<QWidget*>(ui_.CloseButton), static_cast<QWidget*>(ui_.ID3RadioGroup),
                         static_cast<QWidget*>(ui_.findCoverButton)}) {
    input->setEnabled(enabled);
  }
}

void RipProcess::RipButtonClick() {
  // Both texts become folder names in startTrack, so a blank one is refused before the door is
  // locked.
  if (ui_.Artist->text().trimmed().isEmpty() || ui_.Album->text().trimmed().isEmpty()) {
    ShowBassError(Translate(QStringLiteral("Artist and Album must contain some data!")), lastErrorCode_);
    return;
  }
  drives_.Door(ui_.drivesComboBox->currentIndex(), CdDoorAction::Lock);
  int ticked = 0;
  for (int row = 0; row < ui_.tracksListBox->count(); ++row)
    if (ui_.tracksListBox->item(row)->checkState() == Qt::Checked) ++ticked;
  ui_.tracksProgress->setValue(0);
  ui_.tracksProgress->setMaximum(ticked);
  if (ticked > 0) {
    // Relies on currentTrack_ being -1 while idle, so that the first ticked row is found. The
    // track itself starts on a later tick.
    currentTrack_ = NextTrackToRip();
    lastRippedTrack_ = currentTrack_;
    ui_.tracksListBox->setCurrentRow(currentTrack_);
    setInputsEnabled(false);
  }
  // Stopped after the rip is set up: the ticks do nothing until the preview has let go of its
  // stream, then startTrack runs.
  preview_.Stop();
}

// The order of the tests matters. A missing or ended stream with ripping_ set means the track is
// over and must be closed before anything else. True is returned when there was nothing to do: no
// current row, or a stream still held by the preview.
bool RipProcess::RipTimerTimer() {
  ++tickCounter_;
  if (ripping_ && !(stream_ && stream_->IsActive())) {
    finishTrack();
  } else if (ripping_) {
    pumpBlock();
  } else if (currentTrack_ < 0 || HoldsStream()) {
    return true;
  } else {
    startTrack();
  }
  return false;
}

// Case A: the current track has been read to its end.
void RipProcess::finishTrack() {
  ripping_ = false;
  if (QListWidgetItem* row = ui_.tracksListBox->item(currentTrack_)) row->setCheckState(Qt::Unchecked);
  lastRippedTrack_ = currentTrack_;
  // Must follow the use of the old row above. The result also steers the abort in finishAll: -1
  // there means that the finished file is kept.
  currentTrack_ = NextTrackToRip();
  // A copy of the pointer, because the abort inside finishAll resets song_ while the tag and cover
  // still have to be written.
  const TSongPtr finished = song_;
  if (currentTrack_ >= 0) {
    // The encoder writes the rest of the file and exits before its tag is touched.
    if (encoder_) encoder_->Stop();
    ui_.tracksListBox->setCurrentRow(currentTrack_);
    completeFile(finished);
    Log::message(QStringLiteral("Ripper: Done ripping track... continue with next track <%1>").arg(currentTrack_));
    song_.reset();
  } else {
    Log::message(QStringLiteral("Ripper: Done ripping all"));
    finishAll(finished);
  }
  // With the stream gone, the next tick gets past HoldsStream and can start the next row.
  freeStream();
}

void RipProcess::finishAll(const TSongPtr& lastSong) {
  // The encoder has exited here, so the file is complete.
  AbortButtonClick();
  // Only the tag comment is written here; the cover is embedded further down, after its picture
  // files have been saved.
  if (lastSong) WriteTagComment(lastSong->GetFileName());
  ui_.tracksListBox->clear();
  ui_.Artist->clear();
  ui_.Album->clear();
  ui_.Year->clear();
  ui_.GenreComboBox->setCurrentIndex(0);
  const int drive = ui_.drivesComboBox->currentIndex();
  // Unlocking comes before opening, since a locked drive does not eject.
  drives_.Door(drive, CdDoorAction::Unlock);
  drives_.Door(drive, CdDoorAction::Open);
  if (partner_) {
    partner_->ExportLibrary();
    partner_->SortLibrary();
  }
  const QImage cover = ui_.coverImagePanel->Picture();
  if (lastSong && !cover.isNull()) {
    if (!cover.save(lastSong->GetAlbumCover(), "JPG"))
      Log::message(QStringLiteral("Ripper: unable to save the cover <%1>").arg(lastSong->GetAlbumCover()));
    // The thumbnail is a square of fixed size, so a cover that is not square is stretched to fit.
    const QImage thumb = cover.scaled(TSong::kThumbnailSize, TSong::kThumbnailSize, Qt::IgnoreAspectRatio,
                                      Qt::SmoothTransformation);
    if (!thumb.save(lastSong->GetAlbumThumb(), "JPG"))
      Log::message(QStringLiteral("Ripper: unable to save the thumbnail <%1>").arg(lastSong->GetAlbumThumb()));
    embedCover(lastSong);
  }
  // The panel is emptied after embedCover, which reads the picture from it again.
  ui_.coverImagePanel->SetPicture(QImage());
  if (partner_ && lastSong) partner_->SelectSong(lastSong);
}

// Case B: one block from the disc to the encoder.
void RipProcess::pumpBlock() {
  // Position and Read count in PCM bytes, the unit pcmSeconds and the progress bar use.
  const int bytes = stream_->Read(block_.data(), int(block_.size()));
  if (bytes == 0) {
    // The disc stopped delivering before the track's end: what was read makes the track, and the
    // rip goes on with the next ticked row, the door still locked and the inputs still off.
    Log::message(QStringLiteral("Ripper: Done ripping track <%1>").arg(currentTrack_));
    if (encoder_) encoder_->Stop();
    // The song lasts as long as what was read.
    if (song_) song_->SetDuration(pcmSeconds(stream_->Position()));
    // Must come after Position has been read. ripping_ stays set, so with no stream the next tick
    // goes to finishTrack, which unticks the row and moves on.
    freeStream();
    completeFile(song_);
    return;
  }
  // The encoder has to exist, take the block and still be alive afterwards. The bar is updated on
  // one tick in kProgressTicks to spare repaints.
  if (encoder_ && encoder_->Write(block_.left(bytes)) && encoder_->IsActive()) {
    if (tickCounter_ % kProgressTicks == 0) ui_.trackProgress->setValue(int(stream_->Position()));
    return;
  }
  // The encoder's exit code is known once the abort has waited for it to end.
  Mp3Encoder* dead = encoder_.get();
  // The abort stops the encoder but does not destroy it, so the pointer taken above is still valid
  // for its exit code. The partial file and its library entry go as well.
  AbortButtonClick();
  lastErrorCode_ = dead ? dead->ErrorCode() : -1;
  const QString text = QStringLiteral("Error: The encoder died! Code <%1>").arg(lastErrorCode_);
  Log::message(text);
  ShowBassError(text, lastErrorCode_);
}

// Case D: the current track's reader, folder, encoder and song.
void RipProcess::startTrack() {
  const int drive = ui_.drivesComboBox->currentIndex();
  Log::message(
      QStringLiteral("Ripping track <%1> from drive <%2>").arg(currentTrack_).arg(ui_.drivesComboBox->currentText()));
  CdReadError error = CdReadError::None;
  // Rows count from 0 and disc tracks from 1, so row 0 opens track 1.
  stream_ = drives_.OpenTrack(drive, currentTrack_ + 1, error);
  if (!stream_) {
    lastErrorCode_ = int(error);
    Log::message(
        QStringLiteral("ERROR Ripping track <%1> : %2").arg(currentTrack_).arg(StreamErrorText(lastErrorCode_)));
    AbortButtonClick();
    // The abort resets currentTrack_ only when a stream is held, and none was opened here. Without
    // this line the next tick would try the same track again.
    currentTrack_ = -1;
    return;
  }
  const int rootRow = ui_.MusicRootsListBox->currentRow();
  const QString root = ui_.MusicRootsListBox->currentItem() ? ui_.MusicRootsListBox->currentItem()->text() : QString();
  ensureFolder(root, QStringLiteral("Cannot create ") + root + QStringLiteral(" directory."));
  // The path is root, artist, album; both names are trimmed and made fit for a file system first.
  const QString folder = root + QLatin1Char('/') + RipperNames::SafeFileName(ui_.Artist->text().trimmed()) +
                         QLatin1Char('/') + RipperNames::SafeFileName(ui_.Album->text().trimmed());
  ensureFolder(folder, QStringLiteral("Cannot create ") + folder +
                           QStringLiteral(" directory. Maybe file system is readonly?"));
  // The file is named from the row's whole text, whereas title and artist below come from
  // splitting it.
  const QString rowText = ui_.tracksListBox->item(currentTrack_)->text();
  path_ = RipperNames::FreeTrackPath(folder, rowText);

  Mp3Encoder::Tags tags;
  tags.title = GetTrackTitle(currentTrack_);
  tags.artist = GetTrackArtist(currentTrack_);
  tags.album = ui_.Album->text();
  tags.genre = ui_.GenreComboBox->currentText().trimmed();
  tags.year = ui_.Year->text();
  tags.track = QString::number(currentTrack_ + 1);
  const QStringList arguments = Mp3Encoder::Arguments(ui_.bitrateComboBox->currentText().toInt(), tags, path_);
  // Replaces the previous track's encoder, which was kept after its stop so that its exit code
  // could still be asked.
  encoder_ = std::make_unique<Mp3Encoder>(encoderProgram_);
  Log::message(QStringLiteral("Ripping title <%1> with params <%2>")
                   .arg(tags.title, (QStringList{encoderProgram_} + arguments).join(QLatin1Char(' '))));
  if (encoder_->Start(arguments, stream_->Length(), Mp3Encoder::NicenessOfPriority(ui_.priorityComboBox->currentIndex()))) {
    // The bar counts bytes in an int, so a longer stream is capped at INT_MAX instead of wrapping
    // to a negative maximum.
    ui_.trackProgress->setMaximum(int(qMin<qint64>(stream_->Length(), INT_MAX)));
    ui_.trackProgress->setValue(0);
    ripping_ = true;
    ui_.tracksProgress->setValue(ui_.tracksProgress->value() + 1);
    // Root names are matched to the list box by row; with no selection (-1) or too few names the
    // category stays empty.
    const QStringList names = partner_ ? partner_->RootNames() : QStringList();
    song_ = makeSong(tags, path_, rootRow >= 0 && rootRow < names.size() ? names[rootRow] : QString(),
                     pcmSeconds(stream_->Length()));
    // The song enters the library while its file is still being written, which is why an abort has
    // to remove it again.
    if (partner_) partner_->InsertSong(song_);
    return;
  }
  AbortButtonClick();
  // Read after the abort, which leaves encoder_ in place; it is replaced when the next track
  // starts.
  lastErrorCode_ = encoder_->ErrorCode();
  currentTrack_ = -1;
  ripping_ = false;
  const QString text = QStringLiteral("Can't start the encoder! Code <%1>").arg(lastErrorCode_);
  Log::message(text);
  ShowBassError(text, lastErrorCode_);
}

TSongPtr RipProcess::makeSong(const Mp3Encoder::Tags& tags, const QString& path, const QString& category,
                              int seconds) const {
  // The number is padded to two digits: row 0 gives "01. " and row 11 gives "12. ".
  const QString track = QStringLiteral("%1. ").arg(currentTrack_ + 1, 2, 10, QLatin1Char('0'));
  return std::make_shared<TSong>(tags.title, tags.artist, tags.album, path, tags.genre, tags.year, track,
                                 category, seconds, 0);
}

// Needs the encoder to have exited, as both steps change the file it wrote. A null song is let
// through without effect.
void RipProcess::completeFile(const TSongPtr& song) const {
  if (!song) return;
  WriteTagComment(song->GetFileName());
  embedCover(song);
}

void RipProcess::embedCover(const TSongPtr& song) const {
  const QImage cover = ui_.coverImagePanel->Picture();
  if (!song || cover.isNull()) return;
  if (!SetEmbeddedCover(song.get(), &cover))
    Log::message(QStringLiteral("Ripper: unable to embed the cover in <%1>").arg(song->GetFileName()));
}

void RipProcess::freeStream() { stream_.reset(); }

void RipProcess::refileLibrary() {
  if (!partner_) return;
  partner_->ExportLibrary();
  partner_->SortLibrary();
}

// Door, progress bars and inputs are reset in any case; the middle part runs when a rip or preview
// holds a stream.
void RipProcess::AbortButtonClick() {
  drives_.Door(ui_.drivesComboBox->currentIndex(), CdDoorAction::Unlock);
  if (HoldsStream()) {
    ripping_ = false;
    // Saved before the field is cleared, as it decides about the file below. A row of 0 or more
    // means the track was cut short and its file goes; finishAll arrives with -1, so the finished
    // file stays.
    const int track = currentTrack_;
    currentTrack_ = -1;
    lastRippedTrack_ = -1;
    // The encoder has exited before its file is deleted or kept.
    if (encoder_) encoder_->Stop();
    freeStream();
    preview_.Stop();
    if (track >= 0 && song_ && QFileInfo::exists(path_)) {
      QFile::remove(path_);
      if (partner_) partner_->RemoveSong(song_);
      // The library is exported and sorted again so that the removed song does not linger in what
      // was written out.
      refileLibrary();
    }
    // Dropped so that a later abort, before another track has started, finds no song to remove.
    song_.reset();
  }
  ui_.trackProgress->setValue(0);
  ui_.tracksProgress->setValue(0);
  setInputsEnabled(true);
}
