/*
 * Searches the local library or a streaming service, lists the songs in a sortable table, and
 * queues, plays or previews the chosen ones. The work on songs goes through partner_, which points
 * at a detached partner owned by the form whenever no other is set. A local search answers within
 * the click, while a streaming request leaves the search buttons disabled until
 * SpotifySearchResult brings its answer to the GUI thread. Both end in ShowResults, which fills
 * the model and resets the sorting. Showing the window reloads its settings and prepares the
 * search, but room for the rows is made only after a paint.
 */
#include "library/TSongSearchForm.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <limits>
#include <utility>

#include "controls/EscapeCloses.h"
#include "controls/PlayCountIndex.h"
#include "controls/TTouchKeyboard.h"
#include "core/OptionCaptions.h"
#include "core/OptionFlags.h"
#include "core/ProcessValues.h"
#include "core/ShowMessageDialog.h"
#include "core/TPropertyStorage.h"
#include "core/Translator.h"
#include "library/DetachedSongSearchPartner.h"
#include "library/FormTexts.h"
#include "library/SongTableColumns.h"
#include "library/SongTableModel.h"
#include "platform/log/Log.h"
#include "platform/zoom/WindowZoom.h"
#include "ui_TSongSearchForm.h"

namespace {

// Serves both as the section of the stored settings and as the one for translations.
const QString kSection = QStringLiteral("SongSearchForm");
const QString kShowKeyboard = QStringLiteral("ShowKeyboard");
const QString kFontSize = QStringLiteral("FontSize");
const QString kCaption = QStringLiteral("Search for artists, albums or titles");
constexpr int kDefaultFontSize = 12;
constexpr int kTableFontPixels = 16;
constexpr int kErrorIcon = 16;
// Name of the button property that holds the untranslated hint, from which FormShow translates
// anew each time.
constexpr char kEnglishToolTip[] = "englishToolTip";

// The path column's least width, and the room the first column's picture takes.
constexpr int kMinPathWidth = 100;
constexpr int kIconRoom = 22;

// The last character of text stepped through keyAlphabet, up or down; a
// character outside it starts over at either end.
QString steppedText(const QString& text, bool up) {
  // "AB" stepped up gives "AC" and stepped down gives "AA". The alphabet has no lower-case
  // letters, so "ab" stepped up gives "aA".
  const QString& alphabet = TSongSearchForm::keyAlphabet;
  const int last = int(alphabet.size()) - 1;
  // Empty text gives -1, as a character not found does: up then starts at the first character and
  // down at the last.
  int i = text.isEmpty() ? -1 : int(alphabet.indexOf(text.back()));
  if (up)
    i = i < last ? i + 1 : 0;
  else
    i = i <= 0 ? last : i - 1;
  // For empty text the length is -1, for which left() returns the whole string, still empty; the
  // new character then stands alone.
  return text.left(text.size() - 1) + alphabet[i];
}

// Qt reports the main key as Key_Return and the one on the number pad as Key_Enter.
bool isEnter(const QKeyEvent* key) { return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter; }

}  // namespace

// The order here is the order of stepping: after Å comes the space, and after the last character
// "A" again.
const QString TSongSearchForm::keyAlphabet =
    QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZÆØÅ 0123456789.-'!*:;");

// partner_ starts on the detached partner, so the slots have something to call before SetPartner.
// aheadColumn_ starts on the title, the column whose ranks are prepared until a header click picks
// another.
TSongSearchForm::TSongSearchForm(QWidget* owner)
    : QWidget(owner, Qt::Tool | Qt::WindowStaysOnTopHint),
      ui_(std::make_unique<Ui::TSongSearchForm>()),
      detachedPartner_(std::make_unique<DetachedSongSearchPartner>()),
      partner_(detachedPartner_.get()),
      results_(new SongTableModel(kSection, this)),
      aheadColumn_(SongTableModel::kTitle) {
  ui_->setupUi(this);
  // Sized to the screen as it shows.
  WindowZoom::LeaveAsDesigned(this);
  setObjectName(QStringLiteral("SongSearchForm"));
  resize(kWidth, kHeight);
  QPalette black = palette();
  black.setColor(QPalette::Window, Qt::black);
  setPalette(black);
  setAutoFillBackground(true);
  captions_ = std::make_unique<FormTexts>(this);
  // FormTexts keeps captions only; the hints stay English here and are translated at each showing.
  for (QPushButton* button : StreamingButtons()) button->setProperty(kEnglishToolTip, button->toolTip());

  QTableView* view = ui_->libraryView;
  view->setModel(results_);
  QFont font = view->font();
  font.setBold(true);
  font.setPixelSize(kTableFontPixels);
  view->setFont(font);
  view->verticalHeader()->hide();
  // Fixed row heights and interactive column widths: nothing walks all rows to measure them.
  view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  view->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  view->horizontalHeader()->setSectionsClickable(true);
  view->horizontalHeader()->setSortIndicatorShown(false);
  view->horizontalHeader()->setStretchLastSection(false);
  view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  // The filters on the table and the edit let eventFilter take Enter and the Alt keys before those
  // widgets do.
  view->installEventFilter(this);
  ui_->Edit1->installEventFilter(this);
  ui_->AdvSmoothTouchKeyBoard1->hide();
  fontSizeChange(ui_->fontSize->value());

  connect(ui_->SearchButton, &QPushButton::clicked, this, &TSongSearchForm::SearchButtonClick);
  connect(ui_->SpotifySearchButton, &QPushButton::clicked, this, &TSongSearchForm::SpotifySearchButtonClick);
  connect(ui_->SpotifyTopHitsSearchButton, &QPushButton::clicked, this,
          &TSongSearchForm::SpotifyTopHitsSearchButtonClick);
  connect(ui_->SpotifyYourTopHitsSearchButton, &QPushButton::clicked, this,
          &TSongSearchForm::SpotifyYourTopHitsSearchButtonClick);
  connect(ui_->addToQueueButton, &QPushButton::clicked, this, &TSongSearchForm::addToQueueButtonClick);
  connect(ui_->playNowButton, &QPushButton::clicked, this, &TSongSearchForm::playNowButtonClick);
  connect(ui_->listenButton, &QPushButton::clicked, this, &TSongSearchForm::listenButtonClick);
  connect(ui_->stopButton, &QPushButton::clicked, this, &TSongSearchForm::stopButtonClick);
  connect(ui_->KeyboardBtn, &QPushButton::clicked, this, &TSongSearchForm::KeyboardBtnClick);
  connect(ui_->CloseButton, &QToolButton::clicked, this, &QWidget::close);
  new EscapeCloses(this, ui_->CloseButton);
  connect(ui_->fontSize, &QSpinBox::valueChanged, this, &TSongSearchForm::fontSizeChange);
  connect(view, &QTableView::doubleClicked, this, &TSongSearchForm::addToQueueButtonClick);
  connect(view->horizontalHeader(), &QHeaderView::sectionClicked, this, &TSongSearchForm::SortByColumn);
  // Connected after setModel, because the view gets a new selection model with each model it is
  // given.
  connect(view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          &TSongSearchForm::UpdatePreviewButtons);
  // Hidden until FormShow learns from the partner whether the service is logged in.
  SetSpotifyButtonsVisible(false);
}

TSongSearchForm::~TSongSearchForm() = default;

// Keeps the address only: the partner must stay alive until DetachPartner or another SetPartner
// replaces it.
void TSongSearchForm::SetPartner(SongSearchPartner& partner) { partner_ = &partner; }

void TSongSearchForm::DetachPartner() {
  // Switched first, so from here on calls go to the form's own partner. The rows are then emptied
  // and given no play counts.
  partner_ = detachedPartner_.get();
  // The rows' play counts belong to the partner that goes.
  results_->SetSongs({}, nullptr);
}

// The one list behind the buttons' visibility, enabling and hints; a streaming button left out of
// it would miss all three.
QList<QPushButton*> TSongSearchForm::StreamingButtons() const {
  return {ui_->SpotifySearchButton, ui_->SpotifyTopHitsSearchButton, ui_->SpotifyYourTopHitsSearchButton};
}

void TSongSearchForm::SetSpotifyButtonsVisible(bool visible) {
  for (QPushButton* button : StreamingButtons()) button->setVisible(visible);
}

void TSongSearchForm::SpotifySearchResult(QList<TSongPtr> songs) {
  // The service answers on its own thread; the rows are the GUI thread's.
  QMetaObject::invokeMethod(
      this,
      [this, songs = std::move(songs)]() mutable {
        // An answer that arrives while the application closes is dropped, and the rows and buttons
        // stay as they are.
        if (ApplicationClosing) return;
        ShowResults(std::move(songs));
        // Undoes the disabling in StartStreaming, which leaves it to the answer once a request has
        // started.
        SetSearchButtonsEnabled(true);
      },
      Qt::QueuedConnection);
}

void TSongSearchForm::SearchButtonClick() {
  // Searched as typed: " live" finds "Alive" but not "Liverpool".
  const QString text = ui_->Edit1->text();
  // Only the test for emptiness trims the text; the search below gets the spaces as typed.
  if (text.trimmed().isEmpty()) return;
  SetSearchButtonsEnabled(false);
  results_->Clear();
  // The partner returns the songs directly, so the buttons can be enabled again right here, unlike
  // after a streaming request.
  ShowResults(partner_->FindSongsMatching(text));
  SetSearchButtonsEnabled(true);
}

void TSongSearchForm::SpotifySearchButtonClick() {
  StartStreaming(SongSearchPartner::StreamingRequest::TextSearch);
}

void TSongSearchForm::SpotifyTopHitsSearchButtonClick() {
  StartStreaming(SongSearchPartner::StreamingRequest::TopHits);
}

void TSongSearchForm::SpotifyYourTopHitsSearchButtonClick() {
  StartStreaming(SongSearchPartner::StreamingRequest::YourTopHits);
}

void TSongSearchForm::StartStreaming(SongSearchPartner::StreamingRequest request) {
  // Trimmed, unlike the local search. Only a text search needs something typed; the two top hits
  // requests go out with empty text as well.
  const QString text = ui_->Edit1->text().trimmed();
  if (request == SongSearchPartner::StreamingRequest::TextSearch && text.isEmpty()) return;
  SetSearchButtonsEnabled(false);
  results_->Clear();
  // A started request enables the buttons again with its answer.
  if (!partner_->StartStreamingRequest(request, text)) SetSearchButtonsEnabled(true);
}

// Takes over the new rows and forgets the old sorting, so the songs stand in the order the search
// gave them.
void TSongSearchForm::ShowResults(QList<TSongPtr> songs) {
  results_->SetSongs(std::move(songs), partner_->PlayCounts());
  // Keeps the largest row count so far: 300 rows followed by 50 leave it at 300, and
  // MakeRowRoomAhead then asks for nothing up to 300.
  rowRoom_ = std::max(rowRoom_, qsizetype(results_->rowCount()));
  // -1 matches no column, so the next header click sorts ascending whichever column it hits.
  sortColumn_ = -1;
  sortDescending_ = false;
  ui_->libraryView->horizontalHeader()->setSortIndicatorShown(false);
  FitColumnWidths();
  // With nothing found, the focus is not moved to the table and no ranks are prepared.
  if (results_->rowCount() == 0) return;
  // A header click mostly comes a while after the rows show: its ranks are
  // ready by then. Begun once this event is done, so they do not hold up the rows' first paint.
  QTimer::singleShot(0, this, [this] { results_->MakeRanksAhead(aheadColumn_); });
  // With the focus in the table and its first row selected below, Enter queues that song at once.
  ui_->libraryView->setFocus();
  // Not selectRow: that extends the selection while a modifier key is held.
  ui_->libraryView->selectionModel()->setCurrentIndex(
      results_->index(0, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void TSongSearchForm::SetSearchButtonsEnabled(bool enabled) {
  ui_->SearchButton->setEnabled(enabled);
  for (QPushButton* button : StreamingButtons()) button->setEnabled(enabled);
}

// selectedRows() promises no order, so the rows are sorted: clicking row 7 and then row 2 still
// queues row 2 first. Rows without a song are left out.
QList<TSongPtr> TSongSearchForm::SelectedSongs() const {
  QModelIndexList rows = ui_->libraryView->selectionModel()->selectedRows();
  std::sort(rows.begin(), rows.end(),
            [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
  QList<TSongPtr> songs;
  for (const QModelIndex& row : rows) {
    if (TSongPtr song = results_->SongAt(row.row())) songs.append(song);
  }
  return songs;
}

// Each selected song is checked on its own, and a failing one is skipped without stopping the
// rest. A song the partner does not allow, one of zero duration and one whose file is missing are
// not queued.
void TSongSearchForm::addToQueueButtonClick() {
  const QList<TSongPtr> selected = SelectedSongs();
  // Nothing chosen, nothing done: the window stays for the choice.
  if (selected.isEmpty()) return;
  // Read once before the loop, to compare with the song in the table's top row, which need not be
  // the first one selected.
  const TSongPtr firstRow = results_->SongAt(0);
  for (const TSongPtr& song : selected) {
    if (!partner_->IsAllowedToAddSong(song)) continue;
    if (partner_->GetSongDuration(song) == 0) {
      Log::message(QStringLiteral("Unable to calculate length of file ") + song->GetFileName());
      continue;
    }
    song->SetRandomSong(false);
    const bool streamed = song->IsSpotify();
    // Streamed songs skip the test, as they are not looked for on disk.
    if (!streamed && !QFileInfo::exists(song->GetFileName())) {
      partner_->ShowMissingFileInfo(song);
      continue;
    }
    if (song == firstRow && !streamed) partner_->SelectSong(song);
    partner_->AddToQueue(song, false);
    if (streamed) partner_->PrefetchStreamedSong(song);
  }
  // Depends on the option alone: with it on, the window closes even if the loop skipped all the
  // songs.
  if (OptionFlags::isPropertyOn(OptionCaption::kCloseFindSongDialogWhenSelectingSong)) close();
}

// Takes the topmost selected song only, and queues it without asking for permission or duration as
// addToQueueButtonClick does.
void TSongSearchForm::playNowButtonClick() {
  const QList<TSongPtr> selected = SelectedSongs();
  if (selected.isEmpty()) return;
  const TSongPtr& song = selected.first();
  // The tick must not start another song between the queueing and the skip.
  partner_->PauseTick();
  song->SetRandomSong(false);
  if (song->IsSpotify() || QFileInfo::exists(song->GetFileName())) {
    partner_->AddToQueue(song, true);
    // The skip is needed only while a song plays; otherwise there is nothing to cut short.
    if (partner_->SongPlaying()) partner_->PlayNextSong();
  } else {
    partner_->ShowMissingFileInfo(song);
  }
  // Reached after a missing file too, so the tick paused above is resumed on both branches.
  partner_->RunTickNow();
  partner_->ResumeTick();
}

// Previews the topmost selected song only; one that is not audio gets a message instead.
void TSongSearchForm::listenButtonClick() {
  const QList<TSongPtr> selected = SelectedSongs();
  if (selected.isEmpty()) return;
  const TSongPtr& song = selected.first();
  if (song->IsAudio()) {
    partner_->StartPreview(song);
  } else {
    ShowMessageDialog(Translate(QStringLiteral("Only audio files can be played")),
                      Translate(QStringLiteral("Error")), kErrorIcon);
  }
}

void TSongSearchForm::stopButtonClick() { partner_->StopPreview(); }

void TSongSearchForm::UpdatePreviewButtons() {
  // Without a current row the index gives row -1; a null song hides both buttons.
  const TSongPtr song = results_->SongAt(ui_->libraryView->currentIndex().row());
  // The preview plays local files only.
  const bool offered = song && partner_->PreviewOn() && song->IsAudio() && !song->IsSpotify();
  ui_->listenButton->setVisible(offered);
  ui_->stopButton->setVisible(offered);
}

void TSongSearchForm::KeyboardBtnClick() {
  TTouchKeyboard* keyboard = ui_->AdvSmoothTouchKeyBoard1;
  // isHidden() reads the keyboard's own flag, whatever its parent's state. The new state is
  // stored, so FormShow opens the window with the same choice.
  const bool show = keyboard->isHidden();
  keyboard->setVisible(show);
  TPropertyStorage::WriteBool(kSection, kShowKeyboard, show);
}

// Changes the table's font together with all that depends on it, then stores the size for the next
// showing.
void TSongSearchForm::fontSizeChange(int pointSize) {
  QTableView* view = ui_->libraryView;
  QFont font = view->font();
  // A point size replaces the pixel size set in the constructor; the bold setting stays, as the
  // view's font is copied first.
  font.setPointSize(pointSize);
  view->setFont(font);
  // Row heights are fixed and do not follow the font by themselves. A font 20 pixels high gives
  // rows of 28.
  view->verticalHeader()->setDefaultSectionSize(QFontMetrics(font).height() + 8);
  FitColumnWidths();
  TPropertyStorage::WriteInteger(kSection, kFontSize, pointSize);
}

// Called after new rows and after a font change, since both alter how wide the texts are.
void TSongSearchForm::FitColumnWidths() {
  SongTableColumns::Fit(ui_->libraryView, *results_, kMinPathWidth, kIconRoom,
                        SongTableColumns::Sample::FirstRows);
}

// Repeated clicks on one column alternate: ascending, descending, ascending. Another column starts
// ascending again.
void TSongSearchForm::SortByColumn(int column) {
  if (column == sortColumn_) {
    sortDescending_ = !sortDescending_;
  } else {
    sortColumn_ = column;
    sortDescending_ = false;
  }
  // The popularity column's play counts are read on this thread only.
  if (column != SongTableModel::kPopularity) aheadColumn_ = column;
  const Qt::SortOrder order = sortDescending_ ? Qt::DescendingOrder : Qt::AscendingOrder;
  results_->sort(column, order);
  QHeaderView* header = ui_->libraryView->horizontalHeader();
  header->setSortIndicator(column, order);
  header->setSortIndicatorShown(true);
}

void TSongSearchForm::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  FormShow();
}

// Brings texts, settings and buttons up to date at each showing, so a change of language, login or
// preview option made meanwhile is picked up here.
void TSongSearchForm::FormShow() {
  setWindowTitle(Translate(kSection, kCaption));
  captions_->Translate();
  for (QPushButton* button : StreamingButtons())
    button->setToolTip(Translate(kSection, button->property(kEnglishToolTip).toString()));
  ui_->Edit1->selectAll();
  ui_->Edit1->setFocus();
  TPropertyStorage::RestoreFormPosition(this, true);

  TTouchKeyboard* keyboard = ui_->AdvSmoothTouchKeyBoard1;
  keyboard->LoadLayoutFile(DATADIR + QStringLiteral("/keyboard.ini"));
  keyboard->setVisible(TPropertyStorage::ReadBool(kSection, kShowKeyboard, false));

  // A stored size outside the spin box's range is brought to the nearest end, so the box and the
  // table agree.
  const int pointSize = std::clamp(TPropertyStorage::ReadInteger(kSection, kFontSize, kDefaultFontSize),
                                   ui_->fontSize->minimum(), ui_->fontSize->maximum());
  {
    // Without the blocker a changed value would run fontSizeChange through the signal and again
    // below. The direct call is needed anyway, because setValue emits nothing when the value stays
    // the same.
    const QSignalBlocker quiet(ui_->fontSize);
    ui_->fontSize->setValue(pointSize);
  }
  fontSizeChange(pointSize);

  // A first setting from the partner alone; UpdatePreviewButtons narrows it to the song once the
  // current row changes.
  const bool preview = partner_->PreviewOn();
  ui_->listenButton->setVisible(preview);
  ui_->stopButton->setVisible(preview);
  ui_->playNowButton->setVisible(playNowVisible_);
  SetSpotifyButtonsVisible(partner_->StreamingLoggedIn());
  // A popularity sort looks up every row's play count: the index it asks is
  // made as the window opens, not at the first click.
  if (PlayCountIndex* counts = partner_->PlayCounts()) counts->Prepare();
  MakeRowRoomAhead(partner_->PrepareSearch());
}

// Only notes the number of rows; paintEvent has the room made.
void TSongSearchForm::MakeRowRoomAhead(qsizetype rows) {
  // The view keeps the room of the most rows it ever had; rows shown stay as they are.
  rows = std::min<qsizetype>(rows, std::numeric_limits<int>::max());
  // Nothing is noted when the room made or already pending is enough, or while rows are shown.
  // With room for 500, a call for 400 returns and one for 9000 goes on.
  if (rows <= std::max<qsizetype>(rowRoom_, rowRoomPending_) || results_->rowCount() > 0) return;
  // Made once the window is painted, so it shows first (see paintEvent).
  rowRoomPending_ = int(rows);
}

void TSongSearchForm::paintEvent(QPaintEvent* event) {
  QWidget::paintEvent(event);
  // Zero means nothing is pending, which is the case for most paints.
  if (rowRoomPending_ == 0) return;
  // After this paint's event; a search that came first made its own room.
  QTimer::singleShot(0, this, [this, rows = std::exchange(rowRoomPending_, 0)] {
    // The larger number is kept only when the model really made the room; otherwise a later
    // showing may try again.
    if (results_->MakeRowRoom(rows)) rowRoom_ = std::max<qsizetype>(rowRoom_, rows);
  });
}

// Stops the preview too, as its stop button goes away with the window.
void TSongSearchForm::closeEvent(QCloseEvent* event) {
  Log::message(QStringLiteral("SongSearchForm: FormCloseQuery"));
  TPropertyStorage::SaveFormPosition(this);
  partner_->StopPreview();
  QWidget::closeEvent(event);
}

// Placed here rather than in closeEvent, so the focus goes to the library however the window was
// hidden, except while the application closes.
void TSongSearchForm::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  if (!ApplicationClosing) partner_->FocusLibrary();
}

// Returning true keeps the key from the watched widget; other events and keys take their normal
// way.
bool TSongSearchForm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (watched == ui_->Edit1 && EditKeyPress(key)) return true;
    if (watched == ui_->libraryView && isEnter(key)) {
      addToQueueButtonClick();
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

// Enter searches (with Shift the streaming service); Alt and the arrows type
// without a keyboard: up and down step the last character, left takes it
// away, right adds an "A".
bool TSongSearchForm::EditKeyPress(QKeyEvent* key) {
  if (isEnter(key)) {
    // Enter is used up in both cases, even when the text is empty and the search returns at once.
    if (key->modifiers() & Qt::ShiftModifier)
      SpotifySearchButtonClick();
    else
      SearchButtonClick();
    return true;
  }
  // Without Alt the key is left to the edit, so plain arrows still move its cursor.
  if (!(key->modifiers() & Qt::AltModifier)) return false;
  QLineEdit* edit = ui_->Edit1;
  const QString text = edit->text();
  switch (key->key()) {
    case Qt::Key_Up:
      edit->setText(steppedText(text, true));
      return true;
    case Qt::Key_Down:
      edit->setText(steppedText(text, false));
      return true;
    case Qt::Key_Left:
      // On empty text this changes nothing, as left(-1) returns the whole string.
      edit->setText(text.left(text.size() - 1));
      return true;
    case Qt::Key_Right:
      // Starts a new character for up and down to step: "AB", right, then up gives "ABB".
      edit->setText(text + QLatin1Char('A'));
      return true;
    default:
      // Other keys held with Alt go on to the edit.
      return false;
  }
}
