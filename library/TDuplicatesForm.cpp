/*
 * Shows the duplicate songs of the library and deletes the files the user selects. findButtonClick
 * hands a copy of the song list to a DuplicateSearch, which works beside the GUI thread and
 * reports through searchState_ and songsHandled_. Timer1Timer polls both, and once the search has
 * ended it moves the result into rows_, sorts it and sets the state back to idle. Until then a new
 * search is refused. The library itself is reached through partner_ and questions to the user go
 * through dialogs_, so the window depends on neither directly.
 */
#include "library/TDuplicatesForm.h"

#include <unistd.h>

#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QProgressBar>
#include <QPushButton>
#include <QRect>
#include <QSet>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "controls/EscapeCloses.h"
#include "core/Translator.h"
#include "library/DetachedDuplicatesPartner.h"
#include "library/DuplicateSearch.h"
#include "library/FormTexts.h"
#include "library/QtDuplicatesDialogs.h"
#include "library/SongTableColumns.h"
#include "library/SongTableModel.h"
#include "platform/log/Log.h"
#include "ui_TDuplicatesForm.h"

namespace {

// Serves twice: the table model is created with it, and the tool tips are translated under it.
const QString kSection = QStringLiteral("DuplicatesForm");
const QString kCaption = QStringLiteral("Find duplicates");
constexpr int kTickMs = 500;
// Name of the dynamic property that keeps a button's English hint, written in the constructor and
// read in FormShow.
constexpr char kEnglishToolTip[] = "englishToolTip";

// The window sits inside the main window's client area, off its edges.
constexpr int kLeftOffset = 50;
constexpr int kTopOffset = 100;
constexpr int kWidthMargin = 100;
constexpr int kHeightMargin = 200;

// The path column's least width, and the room the first column's picture takes.
constexpr int kMinPathWidth = 100;
constexpr int kIconRoom = 22;

Qt::SortOrder orderOf(bool descending) { return descending ? Qt::DescendingOrder : Qt::AscendingOrder; }

}  // namespace

// partner_ and dialogs_ borrow from detachedPartner_ and qtDialogs_. Members are initialised in
// the order the class declares them, not in the order written here, so the two owners must be
// declared first.
TDuplicatesForm::TDuplicatesForm(QWidget* owner)
    : QWidget(owner, Qt::Tool),
      ui_(std::make_unique<Ui::TDuplicatesForm>()),
      detachedPartner_(std::make_unique<DetachedDuplicatesPartner>()),
      qtDialogs_(std::make_unique<QtDuplicatesDialogs>(this)),
      partner_(detachedPartner_.get()),
      dialogs_(qtDialogs_.get()),
      rows_(new SongTableModel(kSection, this)),
      timer1_(new QTimer(this)),
      searchState_(DuplicateSearch::kIdle) {
  ui_->setupUi(this);
  setObjectName(QStringLiteral("DuplicatesForm"));
  // Has to follow setupUi, which applies the size stored in the form and would otherwise override
  // this one.
  resize(kWidth, kHeight);
  captions_ = std::make_unique<FormTexts>(this);
  // FormTexts keeps captions only; the hints stay English here and are translated at each showing.
  for (QPushButton* button : {ui_->findButton, ui_->removeButton, ui_->MoveToFolderBtn})
    button->setProperty(kEnglishToolTip, button->toolTip());
  // Setting duplicates aside is kept for a later version of the window.
  ui_->MoveToFolderBtn->hide();
  TranslateProgressFormat();

  QTableView* view = ui_->libraryView;
  view->setModel(rows_);
  view->verticalHeader()->hide();
  // Fixed row heights and interactive column widths: nothing walks all rows to measure them.
  view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  view->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  view->horizontalHeader()->setSectionsClickable(true);
  view->horizontalHeader()->setStretchLastSection(false);
  view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  view->horizontalHeader()->setSortIndicator(sortColumn_, orderOf(sortDescending_));
  view->horizontalHeader()->setSortIndicatorShown(true);
  FitColumnWidths();

  connect(ui_->findButton, &QPushButton::clicked, this, &TDuplicatesForm::findButtonClick);
  connect(ui_->removeButton, &QPushButton::clicked, this, &TDuplicatesForm::removeButtonClick);
  connect(ui_->MoveToFolderBtn, &QPushButton::clicked, this, &TDuplicatesForm::MoveToFolderBtnClick);
  // Its own close: a kiosk may run without a window manager to draw one.
  connect(ui_->CloseButton, &QToolButton::clicked, this, &QWidget::close);
  new EscapeCloses(this, ui_->CloseButton);
  connect(view->horizontalHeader(), &QHeaderView::sectionClicked, this, &TDuplicatesForm::SortByColumn);

  timer1_->setObjectName(QStringLiteral("Timer1"));
  timer1_->setInterval(kTickMs);
  connect(timer1_, &QTimer::timeout, this, &TDuplicatesForm::Timer1Timer);
  // Keeps ticking in a hidden window too, so a search that ends after closing is still collected
  // and the find button comes back.
  timer1_->start();
}

// The search was handed searchState_ and songsHandled_, so its thread must have ended before these
// members are destroyed.
TDuplicatesForm::~TDuplicatesForm() { WaitForSearch(); }

void TDuplicatesForm::WaitForSearch() {
  // search_ is null until the first search. The wait lasts until the search has run to its end, as
  // nothing here tells it to stop early.
  if (search_) search_->wait();
}

void TDuplicatesForm::DetachPartner() {
  // The window's own partner takes over, so partner_ still points to a live object and later
  // clicks have something to call. A running search is not disturbed, because it works on its copy
  // of the songs.
  partner_ = detachedPartner_.get();
  // The rows' play counts belong to the partner that goes.
  rows_->SetSongs({}, nullptr);
}

QRect TDuplicatesForm::PlaceFor(const QRect& mainWindow) {
  // The margins are twice the offsets, which centres the window: over a main window of 1920 x 1080
  // at 0,0 it lies at 50,100 with 1820 x 880, leaving 50 at each side and 100 above and below.
  return QRect(mainWindow.left() + kLeftOffset, mainWindow.top() + kTopOffset,
               mainWindow.width() - kWidthMargin, mainWindow.height() - kHeightMargin);
}

void TDuplicatesForm::PlaceOver(const QWidget& mainWindow) {
  // The main window's place is its frame's, its size its client area's.
  const QRect place = PlaceFor(QRect(mainWindow.pos(), mainWindow.size()));
  move(place.topLeft());
  resize(place.size());
}

void TDuplicatesForm::findButtonClick() {
  // An ended search whose result has not been collected also refuses the click; replacing search_
  // then would lose what it found.
  if (SearchState() != DuplicateSearch::kIdle) return;
  ui_->findButton->setEnabled(false);
  // Clears the mark a previous close left, which would make Timer1Timer throw this search's result
  // away.
  stopRequested_ = false;
  QProgressBar* progress = ui_->AdvSmoothProgressBar1;
  progress->setMaximum(std::max(0, partner_->VisibleSongCount()));
  progress->setValue(0);
  rows_->SetSongs({}, partner_->PlayCounts());
  songsHandled_ = 0;
  // Set before the thread starts: done afterwards, it could overwrite the end already reported by
  // a quick search, and the window would wait for ever.
  searchState_.store(DuplicateSearch::kRunning, std::memory_order_release);
  // The library's list is the GUI thread's: the search gets a copy.
  search_.reset();
  search_ = std::make_unique<DuplicateSearch>(partner_->AllSongs(), searchState_, songsHandled_);
  search_->start();
}

void TDuplicatesForm::Timer1Timer() {
  QProgressBar* progress = ui_->AdvSmoothProgressBar1;
  // The maximum is the number of visible songs, but the search goes through all of them. With 1000
  // visible and 1200 handled the bar gets 1000, since QProgressBar ignores a value beyond its
  // range.
  progress->setValue(std::min(songsHandled_.load(std::memory_order_relaxed), progress->maximum()));
  // The acquire order keeps the reads of the result below from moving ahead of this check, so
  // TakeFound is reached only after the end was seen.
  if (searchState_.load(std::memory_order_acquire) != DuplicateSearch::kEnded) return;
  searchState_.store(DuplicateSearch::kIdle, std::memory_order_release);
  QList<TSongPtr> found = search_->TakeFound();
  // The result of a search during which the window was closed is taken and dropped, but the state
  // and the find button are reset all the same.
  if (!stopRequested_) {
    rows_->SetSongs(std::move(found), partner_->PlayCounts());
    SortRows();
    FitColumnWidths();
  }
  ui_->findButton->setEnabled(true);
}

QList<TSongPtr> TDuplicatesForm::SelectedSongs() const {
  QModelIndexList rows = ui_->libraryView->selectionModel()->selectedRows();
  // selectedRows promises no order, so the rows are sorted to handle the songs from top to bottom
  // as the user sees them.
  std::sort(rows.begin(), rows.end(),
            [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
  QList<TSongPtr> songs;
  for (const QModelIndex& row : rows) {
    if (TSongPtr song = rows_->SongAt(row.row())) songs.append(song);
  }
  return songs;
}

// An empty text means success, otherwise it is the system's error text. A file that is already
// gone counts as an error too, so its song is not treated as deleted.
QString TDuplicatesForm::DeleteSongFile(const TSong& song) {
  if (::unlink(QFile::encodeName(song.GetFileName()).constData()) == 0) return QString();
  return QString::fromLocal8Bit(std::strerror(errno));
}

void TDuplicatesForm::removeButtonClick() {
  const QList<TSongPtr> selected = SelectedSongs();
  if (selected.isEmpty()) return;
  if (!dialogs_->Confirm(
          Translate(QStringLiteral("Do you really want to delete the selected file(s) from your computer?"))))
    return;

  QList<TSongPtr> deleted;
  QString lastError;
  for (const TSongPtr& song : selected) {
    const QString path = song->GetFileName();
    // The current song is passed over with a log entry only; lastError stays as it is, so this
    // alone brings up no warning.
    if (partner_->IsCurrentSong(song)) {
      Log::message(QStringLiteral("Duplicates: <") + path + QStringLiteral("> plays now and is kept"));
      continue;
    }
    const QString error = DeleteSongFile(*song);
    if (error.isEmpty()) {
      deleted.append(song);
    } else {
      Log::message(QStringLiteral("Duplicates: Unable to delete file <") + path + QStringLiteral(">"));
      // One failure does not stop the others. Only the last error is shown, while the log names
      // every file that could not be deleted.
      lastError = error;
    }
  }

  if (!deleted.isEmpty()) {
    // A deleted song's whole group leaves the list: what is left of it is no longer a duplicate to choose
    // from.
    QSet<DuplicateSearch::Key> gone;
    for (const TSongPtr& song : std::as_const(deleted)) gone.insert(DuplicateSearch::KeyOf(*song));
    // Rows are collected first and removed together, because removing one inside the loop would
    // shift the numbers of those after it.
    QList<int> leaving;
    for (int row = 0; row < rows_->rowCount(); ++row)
      if (gone.contains(DuplicateSearch::KeyOf(*rows_->SongAt(row)))) leaving.append(row);
    rows_->RemoveRows(leaving);
    // Only songs whose file is gone leave the library. If one of two copies was deleted, both rows
    // go above, but the other copy remains a library song.
    for (const TSongPtr& song : std::as_const(deleted)) partner_->RemoveSong(song);
  }
  if (!lastError.isEmpty())
    dialogs_->Warn(Translate(QStringLiteral("Not all songs were delete!")) + QStringLiteral(" Error <") +
                   lastError + QStringLiteral(">"));
}

// Each check returns before the library is touched: a search not yet idle, an empty list, a
// cancelled choice or a folder that is not there changes nothing.
void TDuplicatesForm::MoveToFolderBtnClick() {
  Log::message(QStringLiteral("MoveToFolder"));
  if (SearchState() != DuplicateSearch::kIdle) {
    Log::message(QStringLiteral("MoveToFolder: not ready"));
    return;
  }
  if (rows_->rowCount() == 0) {
    Log::message(QStringLiteral("MoveToFolder: Nothing to do"));
    return;
  }
  const QString folder = dialogs_->ChooseFolder(Translate(QStringLiteral("Move duplicates to folder")));
  if (folder.isEmpty()) {
    Log::message(QStringLiteral("MoveToFolder: Cancel chosen"));
    return;
  }
  Log::message(QStringLiteral("MoveToFolder: Folder=<") + folder + QStringLiteral(">"));
  if (!QFileInfo(folder).isDir()) {
    Log::message(QStringLiteral("MoveToFolder: Folder=<") + folder + QStringLiteral("> does not exists!"));
    return;
  }

  const QStringList roots = partner_->RootPaths();
  const QString target = folder + QStringLiteral("/Duplicates");
  partner_->BeginLibraryUpdate();
  // The first song of each group in the rows' order stays; the others go.
  QHash<DuplicateSearch::Key, TSongPtr> firsts;
  for (const TSongPtr& song : rows_->Songs()) {
    // The index operator adds a null pointer for a new key, which marks the first song of a group.
    // With rows a and b of one group and c of another, a and c stay and b is moved; sorting the
    // table differently can change which copy stays.
    TSongPtr& first = firsts[DuplicateSearch::KeyOf(*song)];
    if (first && first != song)
      partner_->MoveSingleSong(song, roots, QStringLiteral("Duplicates"), target);
    else
      first = song;
  }
  // The moves and the sort lie within one library update, and the export follows once it is
  // closed, so it writes the finished order.
  partner_->SortLibrary();
  partner_->EndLibraryUpdate();
  partner_->ExportLibrary();
}

void TDuplicatesForm::SortByColumn(int column) {
  if (column < 0 || column >= SongTableModel::kColumnCount) return;
  // A second click on the same column turns the direction round; another column keeps the present
  // one. After artist descending, a click on title sorts by title descending.
  if (column == sortColumn_)
    sortDescending_ = !sortDescending_;
  else
    sortColumn_ = column;
  ui_->libraryView->horizontalHeader()->setSortIndicator(sortColumn_, orderOf(sortDescending_));
  SortRows();
}

// Rows equal in the sorted column follow artist, title and album.
void TDuplicatesForm::SortRows() {
  // The clicked column goes first and is left out of the tie-breaks: sorting by title gives title,
  // artist, album. One direction is passed for all of them.
  std::vector<int> columns{sortColumn_};
  for (int tieBreak : {SongTableModel::kArtist, SongTableModel::kTitle, SongTableModel::kAlbum})
    if (tieBreak != sortColumn_) columns.push_back(tieBreak);
  rows_->SortByColumns(columns, orderOf(sortDescending_));
}

void TDuplicatesForm::FitColumnWidths() {
  SongTableColumns::Fit(ui_->libraryView, *rows_, kMinPathWidth, kIconRoom, SongTableColumns::Sample::Spread);
}

void TDuplicatesForm::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  FormShow();
}

// Runs at every showing, so texts follow a language changed since the last one. Hints are
// translated from the stored English, as the tool tip on the button may already be a translation.
void TDuplicatesForm::FormShow() {
  setWindowTitle(Translate(kCaption));
  captions_->Translate();
  for (QPushButton* button : {ui_->findButton, ui_->removeButton, ui_->MoveToFolderBtn})
    button->setToolTip(Translate(kSection, button->property(kEnglishToolTip).toString()));
  TranslateProgressFormat();
}

// The bar counts songs, not a percentage: "42 songs handled".
void TDuplicatesForm::TranslateProgressFormat() {
  ui_->AdvSmoothProgressBar1->setFormat(QStringLiteral("%v ") + Translate(QStringLiteral("songs handled")));
}

void TDuplicatesForm::closeEvent(QCloseEvent* event) { FormCloseQuery(event); }

// Closing is never refused and does not end the search thread. The mark only makes Timer1Timer
// drop the result, and it stays set until the next findButtonClick.
void TDuplicatesForm::FormCloseQuery(QCloseEvent* event) {
  Log::message(objectName() + QStringLiteral(": FormCloseQuery"));
  // A search still running adds no rows to a closed window.
  stopRequested_ = true;
  event->accept();
}
