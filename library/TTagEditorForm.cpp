#include "library/TTagEditorForm.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QToolButton>
#include <utility>

#include "controls/TWindowMagnet.h"
#include "core/ShowMessageDialog.h"
#include "core/TPropertyStorage.h"
#include "library/DialogBackground.h"
#include "library/FormTexts.h"
#include "library/GenreNames.h"
#include "library/LibraryCategories.h"
#include "library/TagAccess.h"
#include "library/TagEditorPartner.h"
#include "library/TrackText.h"
#include "platform/log/Log.h"
#include "ui_TTagEditorForm.h"

namespace {

constexpr int kTagEditorMagnetRange = 20;
// Each row is a caption above its field; the rows shown stand one under the other from the top.
constexpr int kFirstRowTop = 34;
constexpr int kCaptionHeight = 14;
constexpr int kRowPitch = 42;

// The fields several songs share depend on the layout: one that files by
// artist alone leaves the album to each song, one that files by album alone
// the artist.
bool ArtistApplies(bool single, int layout) { return single || layout != kSortAlbumOnly; }
bool AlbumApplies(bool single, int layout) {
  return single || (layout != kSortArtistOnly && layout != kSortArtistCovers);
}

void ShowField(QWidget* caption, QWidget* field, bool shown) {
  caption->setVisible(shown);
  field->setVisible(shown);
}

}  // namespace

TTagEditorForm::TTagEditorForm(QWidget* owner)
    : QDialog(owner, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      ui_(std::make_unique<Ui::TTagEditorForm>()) {
  ui_->setupUi(this);
  setObjectName(QStringLiteral("TagEditorForm"));
  setFixedSize(kWidth, kHeight);
  captions_ = std::make_unique<FormTexts>(this);
  QPalette black = palette();
  black.setColor(QPalette::Window, Qt::black);
  setPalette(black);
  setAutoFillBackground(true);
  ui_->Image1->setPixmap(DialogBackground(size()));
  ui_->Image1->lower();
  ui_->GenreComboBox->addItem(QString());
  ui_->GenreComboBox->addItems(GenreNames());
  ui_->StoreTagsButton->setDefault(true);
  magnet_ = new TWindowMagnet(this, kTagEditorMagnetRange);
  // After the magnet, so this filter sees a press on the background before the magnet takes it.
  installEventFilter(this);
  connect(ui_->StoreTagsButton, &QPushButton::clicked, this, [this] { StoreTagsButtonClick(); });
  connect(ui_->cancelButton, &QPushButton::clicked, this, &TTagEditorForm::SpeedButton2Click);
  connect(ui_->CloseButton, &QToolButton::clicked, this, &TTagEditorForm::SpeedButton2Click);
}

TTagEditorForm::~TTagEditorForm() = default;

void TTagEditorForm::SetPartner(TagEditorPartner* partner) { partner_ = partner; }

int TTagEditorForm::sortMode() const { return partner_ ? partner_->SortMode() : kSortArtistAlbumCovers; }

void TTagEditorForm::SetSong(const TSongPtr& song, bool single) {
  cancelled_ = true;
  if (!song) return;
  singleSong_ = single;
  target_ = song;
  // The file's own texts: the song holds "Lamps, The" where the tag says "The Lamps".
  const SongTags texts = ReadTagTexts(*song);
  const int layoutMode = sortMode();
  const bool artist = ArtistApplies(single, layoutMode);
  const bool album = AlbumApplies(single, layoutMode);
  ShowField(ui_->Label2, ui_->ArtistEdit, artist);
  ShowField(ui_->Label1, ui_->AlbumEdit, album);
  ShowField(ui_->Label3, ui_->TitleEdit, single);
  ShowField(ui_->Label6, ui_->FileNameEdit, single);
  ShowField(ui_->Label7, ui_->TrackEdit, single);
  placeRows();
  ui_->ArtistEdit->setText(artist ? texts.artist : QString());
  ui_->AlbumEdit->setText(album ? texts.album : QString());
  ui_->TitleEdit->setText(single ? texts.title : QString());
  showGenre(texts.genre);
  ui_->YearEdit->setText(song->GetYear());
  shownTrack_ = ShownTrackText(song->GetTrack());
  ui_->TrackEdit->setText(shownTrack_);
  ui_->FileNameEdit->setText(song->GetFileName());
  ui_->FileNameEdit->setToolTip(song->GetFileName());
  // A long path shows its end, the file's own name.
  ui_->FileNameEdit->setCursorPosition(int(song->GetFileName().size()));
  focusField_ = artist ? ui_->ArtistEdit : ui_->AlbumEdit;
  focusField_->setFocus();
  if (!MayAskNow(objectName() + QStringLiteral(": ") + song->GetFileName())) return;
  exec();
}

void TTagEditorForm::SetTargetSong(const TSongPtr& song) { target_ = song; }

// The list entry of a genre, whatever its case; -1 for one the list lacks.
int TTagEditorForm::genreIndex(const QString& genre) const {
  for (int i = 0; i < ui_->GenreComboBox->count(); ++i) {
    if (i != ownGenreRow_ && ui_->GenreComboBox->itemText(i).compare(genre, Qt::CaseInsensitive) == 0)
      return i;
  }
  return -1;
}

// A genre the list lacks ("World") still shows; OK leaves it as it is, also
// for the further songs of an all-songs edit.
void TTagEditorForm::showGenre(const QString& genre) {
  QComboBox* list = ui_->GenreComboBox;
  if (ownGenreRow_ >= 0) list->removeItem(ownGenreRow_);
  ownGenreRow_ = -1;
  const int listed = genreIndex(genre);
  if (listed >= 0 || genre.trimmed().isEmpty()) {
    list->setCurrentIndex(listed);
    return;
  }
  int row = 1;  // after the empty entry
  while (row < list->count() && list->itemText(row).compare(genre, Qt::CaseInsensitive) < 0) ++row;
  list->insertItem(row, genre);
  ownGenreRow_ = row;
  list->setCurrentIndex(row);
}

void TTagEditorForm::placeRows() {
  const std::pair<QWidget*, QWidget*> rows[][3] = {
      {{ui_->Label2, ui_->ArtistEdit}},
      {{ui_->Label1, ui_->AlbumEdit}},
      {{ui_->Label3, ui_->TitleEdit}},
      {{ui_->Label6, ui_->FileNameEdit}},
      {{ui_->Label4, ui_->GenreComboBox}, {ui_->Label5, ui_->YearEdit}, {ui_->Label7, ui_->TrackEdit}},
  };
  int top = kFirstRowTop;
  for (const auto& row : rows) {
    bool shown = false;
    for (const auto& [caption, field] : row) {
      if (!caption) continue;
      caption->move(caption->x(), top);
      field->move(field->x(), top + kCaptionHeight);
      shown |= !field->isHidden();
    }
    if (shown) top += kRowPitch;
  }
}

bool TTagEditorForm::StoreTagsButtonClick() {
  Log::MethodScope scope(QStringLiteral("TagEditorForm: StoreTagsButtonClick"));
  cancelled_ = false;
  bool written = false;
  if (target_) {
    const int layoutMode = sortMode();
    // Where the song stood before, so the library can take it from there.
    QString oldCategory;
    QString oldSubCategory;
    GetCategories(layoutMode, oldCategory, oldSubCategory, *target_);
    TagEdit edit;
    const QString artist = ui_->ArtistEdit->text().trimmed();
    if (ArtistApplies(singleSong_, layoutMode) && !artist.isEmpty()) edit.artist = artist;
    const QString album = ui_->AlbumEdit->text().trimmed();
    if (AlbumApplies(singleSong_, layoutMode) && !album.isEmpty()) edit.album = album;
    // Title and track belong to one song; an empty title is a title too.
    if (singleSong_) {
      edit.title = ui_->TitleEdit->text();
      // A track left as shown stays as it is: "??" would otherwise become "00".
      if (ui_->TrackEdit->text() != shownTrack_) edit.track = EditedTrackText(ui_->TrackEdit->text());
    }
    const int genreRow = ui_->GenreComboBox->currentIndex();
    if (genreRow >= 0 && genreRow != ownGenreRow_) edit.genre = ui_->GenreComboBox->currentText();
    bool isNumber = false;
    ui_->YearEdit->text().toInt(&isNumber);
    if (isNumber) edit.year = ui_->YearEdit->text();
    written = WriteEditedTags(*target_, edit);
    if (written && partner_) partner_->RefileSong(oldCategory, oldSubCategory, target_);
  }
  if (isVisible()) accept();
  return written;
}

void TTagEditorForm::SpeedButton2Click() {
  cancelled_ = true;
  reject();
}

void TTagEditorForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  captions_->Translate();
  TPropertyStorage::RestoreFormPosition(this, true);
  if (focusField_) focusField_->setFocus();
}

void TTagEditorForm::done(int result) {
  // Esc and the window manager's close reach here as a reject: only OK keeps what was typed.
  if (result != Accepted) cancelled_ = true;
  Log::message(objectName() + QStringLiteral(": FormCloseQuery"));
  TPropertyStorage::SaveFormPosition(this);
  QDialog::done(result);
}

// A click on the background cancels; a drag moves the dialog (the magnet's part).
bool TTagEditorForm::eventFilter(QObject* watched, QEvent* event) {
  // The magnet still sees the release, or it would go on dragging at the next move.
  if (watched == this && background_.Completes(event)) SpeedButton2Click();
  return QDialog::eventFilter(watched, event);
}
