/*
 * Shows the library and the search results in two tables, of which one is up at a time, and passes
 * commands on the songs to the partner or the host. RefreshLibrary hands the songs to a worker
 * thread that sorts them, and Timer1Timer takes the finished rows back on the GUI thread.
 * StopAndWaitForPlaylistThread is the way out of a fill that must not finish. Both tables share
 * one sort column and direction; the order the library rows are really in is kept apart, so that
 * they are sorted again only when it differs.
 */
#include "library/playlistmanager/PlaylistLibraryPanel.h"

#include <QAction>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <algorithm>

#include "core/Translator.h"
#include "library/FormTexts.h"
#include "library/MoveMenus.h"
#include "library/PlaylistDialogs.h"
#include "library/QtPlaylistDialogs.h"
#include "library/SongTableColumns.h"
#include "library/SongTableModel.h"
#include "library/playlistmanager/DetachedPlaylistLibraryPartner.h"
#include "library/playlistmanager/PlaylistLibraryHost.h"
#include "library/playlistmanager/SelectionTicks.h"
#include "library/playlistmanager/TInitPlayListManagerThread.h"
#include "platform/log/Log.h"
#include "ui_PlaylistLibraryPanel.h"

namespace {

const QString kFormSection = QStringLiteral("PlaylistManagerForm");
const QString kOtherSection = QStringLiteral("Other");
const QString kManagerCaption = QStringLiteral("The Qorvane - Playlist Manager");
constexpr int kTimer1Interval = 200;  // ms between looks at a fill's progress
constexpr int kRowFontPixels = 16;
constexpr int kMinSearchLength = 3;
constexpr int kShortSearchBalloonMs = 4000;
constexpr int kInformationFlags = 64;
constexpr int kErrorFlags = 16;
// The English caption of a menu item, translated again at each showing.
constexpr char kEnglishText[] = "englishText";

// The path column's least width, and the room the first column's picture and tick box take.
constexpr int kMinPathColumnWidth = 150;
constexpr int kIconAndTickRoom = 44;

Qt::SortOrder orderOf(bool descending) { return descending ? Qt::DescendingOrder : Qt::AscendingOrder; }

// Only Shift, Ctrl and Alt count: Enter on the number pad carries a keypad modifier and still
// passes as plain.
bool isPlainKey(const QKeyEvent* key) {
  return !(key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier));
}

bool isPlainEnter(const QKeyEvent* key) {
  return isPlainKey(key) && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter);
}

bool isPlainEscape(const QKeyEvent* key) { return isPlainKey(key) && key->key() == Qt::Key_Escape; }

}  // namespace

// Begins with the detached partner and the panel's own dialogs, so partner_ and dialogs_ can be
// called without a null check before SetPartner and SetDialogs.
PlaylistLibraryPanel::PlaylistLibraryPanel(PlaylistLibraryHost& host, QWidget* parent)
    : QWidget(parent),
      ui_(std::make_unique<Ui::PlaylistLibraryPanel>()),
      host_(host),
      detachedPartner_(std::make_unique<DetachedPlaylistLibraryPartner>()),
      qtDialogs_(std::make_unique<QtPlaylistDialogs>(this)),
      partner_(detachedPartner_.get()),
      dialogs_(qtDialogs_.get()),
      libraryRows_(new SongTableModel(kFormSection, this)),
      searchRows_(new SongTableModel(kFormSection, this)),
      Timer1(new QTimer(this)) {
  ui_->setupUi(this);
  setObjectName(QStringLiteral("Panel2"));
  captions_ = std::make_unique<FormTexts>(this, kFormSection);
  SetUpView(ui_->libraryView, libraryRows_);
  SetUpView(ui_->searchView, searchRows_);
  ShowSearchView(false);
  UpdateSortIndicators();
  BuildPopupMenu();
  ui_->refreshProgressBar->hide();
  ui_->listenButton->setVisible(false);
  ui_->stopButton->setVisible(false);
  // The filter sees Enter and Escape before the search box does; SearchEditKey decides which of
  // them go on.
  ui_->SearchEdit->installEventFilter(this);

  Timer1->setObjectName(QStringLiteral("Timer1"));
  Timer1->setInterval(kTimer1Interval);
  connect(Timer1, &QTimer::timeout, this, &PlaylistLibraryPanel::Timer1Timer);
  connect(ui_->refreshButton, &QPushButton::clicked, this, &PlaylistLibraryPanel::refreshButtonClick);
  connect(ui_->SearchButton, &QPushButton::clicked, this, &PlaylistLibraryPanel::SearchButtonClick);
  connect(ui_->addButton, &QPushButton::clicked, this, &PlaylistLibraryPanel::addButtonClick);
  connect(ui_->listenButton, &QPushButton::clicked, this, &PlaylistLibraryPanel::listenButtonClick);
  connect(ui_->stopButton, &QPushButton::clicked, this, &PlaylistLibraryPanel::stopButtonClick);
}

// Ends the fill before the members go, since a QThread must not be destroyed while it runs. A
// balloon still up is closed through the partner, so the partner must be alive here or have been
// detached before.
PlaylistLibraryPanel::~PlaylistLibraryPanel() {
  StopAndWaitForPlaylistThread();
  SetWaitCursor(false);
}

void PlaylistLibraryPanel::SetUpView(QTableView* view, SongTableModel* rows) {
  view->setModel(rows);
  new SelectionTicks(view, rows);
  QFont font = view->font();
  font.setBold(true);
  font.setPixelSize(kRowFontPixels);
  view->setFont(font);
  view->verticalHeader()->hide();
  // Fixed row heights and interactive column widths: nothing walks all rows to measure them.
  view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  view->verticalHeader()->setDefaultSectionSize(QFontMetrics(font).height() + 8);
  QHeaderView* header = view->horizontalHeader();
  header->setSectionResizeMode(QHeaderView::Interactive);
  header->setSectionsClickable(true);
  header->setStretchLastSection(false);
  view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  FitColumnWidths(view);
  // Both headers lead to the same slot, which sorts whichever table is showing.
  connect(header, &QHeaderView::sectionClicked, this, &PlaylistLibraryPanel::SortByColumn);
  connect(view, &QTableView::doubleClicked, this, [this, rows](const QModelIndex& index) {
    if (const TSongPtr song = rows->SongAt(index.row())) host_.AddToPlaylist(song);
  });
  connect(view, &QWidget::customContextMenuRequested, this,
          [this, view](const QPoint& position) { PopupMenu(view, position); });
}

// Built once. The entries for the other roots are left out here, as PopupMenu fills them in at
// each showing.
void PlaylistLibraryPanel::BuildPopupMenu() {
  libraryPopupMenu_ = new QMenu(this);
  libraryPopupMenu_->setObjectName(QStringLiteral("libraryPopupMenu"));
  QAction* add = libraryPopupMenu_->addAction(QStringLiteral("Add to playlist"));
  connect(add, &QAction::triggered, this, &PlaylistLibraryPanel::addButtonClick);
  libraryPopupMenu_->addSeparator();

  ratingsMenu_ = libraryPopupMenu_->addMenu(QStringLiteral("Ratings"));
  ratingsMenu_->setObjectName(QStringLiteral("ratingsMenu"));
  const auto addRating = [this](const QString& caption, int stars) {
    QAction* item = ratingsMenu_->addAction(caption);
    // The digit is the number of stars: 3 gives Ctrl+3, and 0, which clears the rating, gives
    // Ctrl+0.
    item->setShortcut(QKeySequence(Qt::CTRL | Qt::Key(Qt::Key_0 + stars)));
    // The keys work anywhere in the panel, not only while the menu is open.
    item->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    // A shortcut of this context works within the widgets its action was added to, so the panel
    // needs the action as well as the menu.
    addAction(item);
    connect(item, &QAction::triggered, this, [this, stars] { RateSelected(stars); });
  };
  for (int stars = 5; stars >= 1; --stars) addRating(QString::number(stars), stars);
  ratingsMenu_->addSeparator();
  addRating(QStringLiteral("Clear rating"), 0);
  libraryPopupMenu_->addSeparator();

  moveMenu_ = libraryPopupMenu_->addMenu(QStringLiteral("Move to other root"));
  moveMenu_->setObjectName(QStringLiteral("moveMenu"));
  // These four captions are words to translate; the star digits read the same in every language.
  // last() is "Clear rating" because it was added after the digits.
  for (QAction* item :
       {add, ratingsMenu_->actions().last(), ratingsMenu_->menuAction(), moveMenu_->menuAction()})
    item->setProperty(kEnglishText, item->text());
  TranslateMenu(libraryPopupMenu_);
}

// Goes down into submenus, looking each caption up by its English text, since after the first pass
// the item itself shows a translation. The move menu's entries are left out: they are root names.
void PlaylistLibraryPanel::TranslateMenu(QMenu* menu) {
  for (QAction* item : menu->actions()) {
    const QVariant english = item->property(kEnglishText);
    if (english.isValid()) item->setText(Translate(kFormSection, english.toString()));
    if (item->menu() && item->menu() != moveMenu_) TranslateMenu(item->menu());
  }
}

void PlaylistLibraryPanel::PopupMenu(QTableView* view, const QPoint& position) {
  // MoveSelected reads the selection of this table once an entry is chosen.
  popupView_ = view;
  FillMoveMenu(moveMenu_, partner_->RootNames());
  // This relies on FillMoveMenu making new actions each time: one that stayed from an earlier
  // showing would be connected again and move the songs more than once.
  for (QAction* item : moveMenu_->actions())
    connect(item, &QAction::triggered, this, [this, item] { MoveSelected(MoveMenuTargetIndex(item)); });
  // RateSelected works on the library table alone, so the submenu is greyed while the search
  // results are up.
  ratingsMenu_->menuAction()->setEnabled(!ui_->libraryView->isHidden());
  // A table reports the position in its viewport's coordinates, not in those of the whole widget
  // with its header.
  libraryPopupMenu_->popup(view->viewport()->mapToGlobal(position));
}

// Only the address is kept: the partner must outlive the panel or be taken off with DetachPartner.
// Nothing is refilled here; that takes MarkRefreshNeeded and RefreshLibrary.
void PlaylistLibraryPanel::SetPartner(PlaylistLibraryPartner& partner) { partner_ = &partner; }

void PlaylistLibraryPanel::DetachPartner() {
  // The rows' play counts belong to the partner that goes.
  StopAndWaitForPlaylistThread();
  // Changed only after the stop above, which may still have a balloon to close through the old
  // partner.
  partner_ = detachedPartner_.get();
  libraryRows_->SetSongs({}, nullptr);
  searchRows_->SetSongs({}, nullptr);
  // Set here as well, because the stop leaves the flag alone when no fill was running.
  refreshNeeded = true;
}

void PlaylistLibraryPanel::SetDialogs(PlaylistDialogs& dialogs) { dialogs_ = &dialogs; }

// Brings the texts and the preview buttons up to date; called before the window shows, so a change
// of language or of the preview setting is picked up then.
void PlaylistLibraryPanel::PrepareShow() {
  captions_->Translate();
  TranslateMenu(libraryPopupMenu_);
  // The placeholder is replaced after the translation, as it is part of the text looked up. "%v"
  // is the progress bar's own mark for its value: at 37 it reads "Handling song 37".
  ui_->refreshProgressBar->setFormat(Translate(kFormSection, QStringLiteral("Handling song %.0f"))
                                         .replace(QStringLiteral("%.0f"), QStringLiteral("%v")));
  const bool preview = partner_->PreviewOn();
  ui_->listenButton->setVisible(preview);
  ui_->stopButton->setVisible(preview);
}

// --- The fill ---------------------------------------------------------------------------------

void PlaylistLibraryPanel::MarkRefreshNeeded() { refreshNeeded = true; }

bool PlaylistLibraryPanel::IsRefreshNeeded() const { return refreshNeeded; }

// True until the rows are taken over or the fill is stopped, so a little longer than the thread
// itself runs.
bool PlaylistLibraryPanel::IsPlaylistThreadRunning() const { return fillRunning_.load(); }

// Title, balloon and cursor stay until the fill ends or is stopped. May be called again during the
// same fill.
void PlaylistLibraryPanel::ShowWaitState() {
  window()->setWindowTitle(Translate(kOtherSection, QStringLiteral("Please wait...")));
  partner_->ShowBalloon(TBalloonHint::Kind::Information,
                        Translate(kOtherSection, QStringLiteral("Please wait...")),
                        Translate(kOtherSection, QStringLiteral("Loading library...")), ui_->refreshButton,
                        TBalloonHint::Arrow::TopRight, 0);
  balloonShown_ = true;
  SetWaitCursor(true);
}

// Qt stacks override cursors, so each one set needs one restore. The flag makes repeated calls
// harmless: waiting twice pushes a single cursor, and a call with false and none set does nothing.
void PlaylistLibraryPanel::SetWaitCursor(bool waiting) {
  if (waiting == waitCursor_) return;
  waitCursor_ = waiting;
  if (waiting)
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  else
    QGuiApplication::restoreOverrideCursor();
}

void PlaylistLibraryPanel::RefreshLibrary() {
  Log::message(QStringLiteral("PlaylistManager: RefreshLibrary"));
  // A window opened while a fill is already under way has not shown the wait state yet.
  if (isVisible() && fillRunning_) ShowWaitState();
  // In queue mode the flag stays set, so the refill is put off and not lost.
  if (!refreshNeeded || host_.InQueueMode()) return;
  Log::message(QStringLiteral("PlaylistManager: RefreshLibrary - Starting import"));
  // A fill still running here works on a song list marked as out of date, so it is dropped and a
  // new one started.
  StopAndWaitForPlaylistThread();
  if (isVisible()) ShowWaitState();
  libraryRows_->Clear();
  if (!partner_->HasAllLibrary()) {
    window()->setWindowTitle(Translate(kFormSection, kManagerCaption));
    // Without a library the empty table counts as up to date; the next fill needs
    // MarkRefreshNeeded first.
    refreshNeeded = false;
    SetWaitCursor(false);
    return;
  }
  StartFill(partner_->AllSongs());
  // Cleared after the start, since the stop above may have set it again. From here on further
  // calls leave the running fill alone.
  refreshNeeded = false;
  Log::message(QStringLiteral("Thread resumed"));
}

// No fill may be running: replacing fillThread_ would destroy a live thread. RefreshLibrary stops
// the old one first.
void PlaylistLibraryPanel::StartFill(std::vector<TSongPtr> songs) {
  QProgressBar* progress = ui_->refreshProgressBar;
  // The size is read before the songs are moved into the thread below. An empty list gives the
  // range 0 to 0, which Qt draws as a busy bar.
  progress->setRange(0, int(songs.size()));
  progress->setValue(0);
  progress->show();
  Timer1->start();
  Log::message(QStringLiteral("Creating playlist thread"));
  // The play counts are not the fill's to read: their texts are taken here.
  QStringList popularity;
  // One text per song, in the order of the songs, so that the two lists match by position. For
  // other sort columns the list stays empty and costs nothing.
  if (sortColumn == SongTableModel::kPopularity) {
    popularity.reserve(qsizetype(songs.size()));
    for (const TSongPtr& song : songs)
      popularity.append(
          SongTableModel::ColumnText(*song, SongTableModel::kPopularity, partner_->PlayCounts()));
  }
  fillThread_ = std::make_unique<TInitPlayListManagerThread>(std::move(songs), sortColumn, sortDescending,
                                                             std::move(popularity));
  // The rows come as soon as the fill ends; Timer1 stays as the fallback.
  connect(fillThread_.get(), &QThread::finished, this, &PlaylistLibraryPanel::Timer1Timer,
          Qt::QueuedConnection);
  fillRunning_ = true;
  fillThread_->start();
}

// Called by the timer and by the thread's finished signal. Whichever comes first after the end
// takes the rows, and the other finds no thread. A late signal from a stopped fill is harmless
// too: it meets no thread, or a newer fill whose state is looked at in the usual way.
void PlaylistLibraryPanel::Timer1Timer() {
  if (!fillThread_) {
    Timer1->stop();
    return;
  }
  if (!fillThread_->IsDone()) {
    ui_->refreshProgressBar->setValue(fillThread_->HandledCount());
    return;
  }
  Timer1->stop();
  // The done flag does not promise that the thread has returned, and it must have before it is
  // destroyed below.
  fillThread_->wait();
  // The order the rows were sorted in, which sortColumn and sortDescending may have left since the
  // fill began.
  const int keyColumn = fillThread_->SortColumn();
  const bool keyDescending = fillThread_->SortDescending();
  libraryRows_->SetSortedSongs(fillThread_->TakeSortedSongs(), partner_->PlayCounts(), keyColumn,
                               fillThread_->TakeSortRanks());
  fillThread_.reset();
  fillRunning_ = false;
  // Noted before the comparison below. If the fill sorted ascending and a header click has since
  // asked for descending, the two differ and SortView sorts again and updates the note.
  librarySortColumn_ = keyColumn;
  librarySortDescending_ = keyDescending;
  // A header clicked during the fill sorts the rows by what it asked for.
  if (keyColumn != sortColumn || keyDescending != sortDescending) SortView(ui_->libraryView);
  FitColumnWidths(ui_->libraryView);
  ui_->refreshProgressBar->hide();
  window()->setWindowTitle(Translate(kFormSection, kManagerCaption));
  // The balloon is the main window's: a fill that showed none leaves its hints alone.
  if (balloonShown_) partner_->CloseBalloons();
  balloonShown_ = false;
  refreshNeeded = false;
  SetWaitCursor(false);
}

void PlaylistLibraryPanel::StopAndWaitForPlaylistThread() {
  const Log::MethodScope scope(QStringLiteral("StopAndWaitForPlaylistThread"));
  // Without a fill nothing changes, so callers need not check first.
  if (!fillThread_) return;
  // This only asks the thread to end; the wait below makes sure that it has.
  fillThread_->Stop();
  // The fill never waits on this thread, so this wait ends.
  fillThread_->wait();
  fillThread_.reset();
  fillRunning_ = false;
  Timer1->stop();
  ui_->refreshProgressBar->hide();
  // Its rows were never shown: the next RefreshLibrary fills again.
  refreshNeeded = true;
  if (balloonShown_) partner_->CloseBalloons();
  balloonShown_ = false;
  SetWaitCursor(false);
}

void PlaylistLibraryPanel::refreshButtonClick() {
  Log::message(QStringLiteral("PlaylistManager: refreshButtonClick"));
  // During a fill the click is ignored, as the rows are already on their way.
  if (fillRunning_ || host_.InQueueMode()) return;
  if (refreshNeeded)
    RefreshLibrary();
  else
    dialogs_->Message(Translate(kFormSection, QStringLiteral("Nothing to refresh...")),
                      Translate(kFormSection, QStringLiteral("Refresh Library")), kInformationFlags);
}

// --- The views --------------------------------------------------------------------------------

QTableView* PlaylistLibraryPanel::ActiveView() const {
  // isHidden tells only whether the table itself was hidden. isVisible would be false for both
  // tables while the window is closed and would pick the wrong one.
  return ui_->libraryView->isHidden() ? ui_->searchView : ui_->libraryView;
}

SongTableModel* PlaylistLibraryPanel::RowsOf(const QTableView* view) const {
  return view == ui_->searchView ? searchRows_ : libraryRows_;
}

std::vector<TSongPtr> PlaylistLibraryPanel::SelectedSongs(const QTableView* view) const {
  // Qt gives the selected rows in no promised order; sorting makes the songs come as the table
  // shows them, from the top.
  QModelIndexList rows = view->selectionModel()->selectedRows();
  std::sort(rows.begin(), rows.end(),
            [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
  std::vector<TSongPtr> songs;
  for (const QModelIndex& row : rows)
    if (TSongPtr song = RowsOf(view)->SongAt(row.row())) songs.push_back(std::move(song));
  return songs;
}

void PlaylistLibraryPanel::ShowSearchView(bool shown) {
  ui_->libraryView->setVisible(!shown);
  ui_->searchView->setVisible(shown);
  // Back in the library, its rows take the order the header shows.
  if (!shown && (librarySortColumn_ != sortColumn || librarySortDescending_ != sortDescending))
    SortView(ui_->libraryView);
}

// A second click on a column turns the direction round; a new column keeps the one in force, so
// going from column 1 descending to column 3 sorts that descending too.
void PlaylistLibraryPanel::SortByColumn(int column) {
  if (column == sortColumn)
    sortDescending = !sortDescending;
  else
    sortColumn = column;
  UpdateSortIndicators();
  SortView(ActiveView());
}

void PlaylistLibraryPanel::SortView(QTableView* view) {
  RowsOf(view)->sort(sortColumn, orderOf(sortDescending));
  // Only the library's order is noted: the search rows are sorted afresh after each search.
  if (view != ui_->libraryView) return;
  librarySortColumn_ = sortColumn;
  librarySortDescending_ = sortDescending;
}

void PlaylistLibraryPanel::UpdateSortIndicators() {
  for (QTableView* view : {ui_->libraryView, ui_->searchView}) {
    QHeaderView* header = view->horizontalHeader();
    // Setting the indicator does not emit sectionClicked, so this does not lead back into
    // SortByColumn.
    header->setSortIndicator(sortColumn, orderOf(sortDescending));
    header->setSortIndicatorShown(true);
  }
}

void PlaylistLibraryPanel::FitColumnWidths(QTableView* view) {
  SongTableColumns::Fit(view, *RowsOf(view), kMinPathColumnWidth, kIconAndTickRoom,
                        SongTableColumns::Sample::Spread);
}

// --- The search -------------------------------------------------------------------------------

void PlaylistLibraryPanel::SearchButtonClick() {
  if (fillRunning_) return;
  const QString text = ui_->SearchEdit->text();
  // Blanks count as characters: "ab " has three and is searched for.
  if (text.size() < kMinSearchLength) {
    dialogs_->Beep();
    partner_->ShowBalloon(TBalloonHint::Kind::Information, Translate(kOtherSection, QStringLiteral("Error")),
                          Translate(kFormSection, QStringLiteral("Minimum 3 characters required")),
                          ui_->SearchButton, TBalloonHint::Arrow::TopLeft, kShortSearchBalloonMs);
    return;
  }
  // Emptied before the search, so one that finds nothing leaves no rows of the last one. The table
  // that was up stays up.
  searchRows_->Clear();
  QList<TSongPtr> found = partner_->FindSongsMatching(text);
  if (found.isEmpty()) {
    dialogs_->Beep();
    return;
  }
  searchRows_->SetSongs(std::move(found), partner_->PlayCounts());
  // The songs come in the partner's order; they are sorted and the columns fitted before the table
  // appears.
  SortView(ui_->searchView);
  FitColumnWidths(ui_->searchView);
  ShowSearchView(true);
}

bool PlaylistLibraryPanel::eventFilter(QObject* watched, QEvent* event) {
  if (watched == ui_->SearchEdit &&
      (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease))
    return SearchEditKey(static_cast<QKeyEvent*>(event));
  return QWidget::eventFilter(watched, event);
}

// Enter searches and Escape goes back to the library; neither reaches the box.
// With nothing to go back from, Escape goes on to the window, which closes.
bool PlaylistLibraryPanel::SearchEditKey(QKeyEvent* key) {
  if (key->type() == QEvent::KeyPress) {
    if (isPlainEnter(key)) {
      SearchButtonClick();
      return true;
    }
    // Escape's press is only held back here; its release does the work. With "abc" typed, the
    // press stops here, and the release shows the library and empties the box.
    return isPlainEscape(key) && (!ui_->searchView->isHidden() || !ui_->SearchEdit->text().isEmpty());
  }
  // Also true for the release of any other key that leaves the box empty, so deleting the last
  // character brings the library back.
  if (isPlainEscape(key) || ui_->SearchEdit->text().isEmpty()) {
    ShowSearchView(false);
    ui_->SearchEdit->clear();
  }
  return false;
}

// --- The commands -----------------------------------------------------------------------------

void PlaylistLibraryPanel::addButtonClick() {
  QTableView* view = ActiveView();
  SongTableModel* rows = RowsOf(view);
  // Stacked on top of a fill's wait cursor, if there is one, and taken off again below without
  // touching waitCursor_.
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  // The ticked rows are added, not the selected ones. The host gets them one by one and deals with
  // songs it already has.
  for (int row : rows->TickedRows()) host_.AddToPlaylist(rows->SongAt(row));
  QGuiApplication::restoreOverrideCursor();
  view->clearSelection();
  // Otherwise the next click would add the same songs once more.
  rows->ClearTicks();
}

void PlaylistLibraryPanel::listenButtonClick() {
  const std::vector<TSongPtr> selected = SelectedSongs(ActiveView());
  if (selected.empty()) return;
  // Of several selected songs only the topmost is played.
  const TSongPtr& song = selected.front();
  if (song->IsAudio())
    partner_->StartPreview(song);
  else
    dialogs_->Message(Translate(kFormSection, QStringLiteral("Only audio files can be played")),
                      Translate(kFormSection, QStringLiteral("Error")), kErrorFlags);
}

void PlaylistLibraryPanel::stopButtonClick() { partner_->StopPreview(); }

void PlaylistLibraryPanel::StopPreview() { partner_->StopPreview(); }

void PlaylistLibraryPanel::RateSelected(int stars) {
  QTableView* view = ui_->libraryView;
  // The rating keys work while the search results are up too, where the greyed menu does not stop
  // them.
  if (view->isHidden()) return;
  QModelIndexList selected = view->selectionModel()->selectedRows();
  if (selected.isEmpty()) return;
  std::sort(selected.begin(), selected.end(),
            [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
  for (const QModelIndex& index : selected) {
    // The rows keep their places during the loop. Sorting after each song would, in a table
    // ordered by rating, make the remaining row numbers point at other songs, so it is done once
    // at the end.
    partner_->SetRating(libraryRows_->SongAt(index.row()), stars);
    libraryRows_->RatingChanged(index.row());
  }
  SortView(view);
}

void PlaylistLibraryPanel::MoveSelected(int rootIndex) {
  // popupView_ is null until the menu has been shown once; a negative index stands for no root.
  if (rootIndex < 0 || !popupView_) return;
  std::vector<TSongPtr> songs = SelectedSongs(popupView_);
  if (songs.empty()) return;
  partner_->MoveSongsToOtherRoot(songs, rootIndex);
}
