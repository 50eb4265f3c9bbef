// The window: its place, its two modes, its closing and its partners.
#include "library/TPlaylistManagerForm.h"

#include <QCloseEvent>
#include <QEvent>
#include <QDir>
#include <QGuiApplication>
#include <QHeaderView>
#include <QMenu>
#include <QScreen>

#include "controls/EscapeCloses.h"
#include "core/ProcessValues.h"
#include "core/TPropertyStorage.h"
#include "core/Translator.h"
#include "library/DetachedPlaylistPartners.h"
#include "library/FormTexts.h"
#include "library/QtPlaylistDialogs.h"
#include "library/playlistmanager/DetachedPlaylistLibraryPartner.h"
#include "library/playlistmanager/DeviceCopy.h"
#include "library/playlistmanager/ManagerLook.h"
#include "library/playlistmanager/PlaylistLibraryPanel.h"
#include "platform/log/Log.h"
#include "playback/QueueSongsLock.h"
#include "ui_TPlaylistManagerForm.h"

namespace {

// Both the section of the stored settings and the section texts are translated under, so a new
// name here would lose the saved device folder and the translations.
const QString kPlaylistManagerSection = QStringLiteral("PlaylistManagerForm");
const QString kDevicePath = QStringLiteral("DevicePath");
constexpr int kScreenMargin = 30;
constexpr int kNumberWidth = 75;
constexpr int kGenreWidth = 80;
constexpr int kDurationWidth = 100;
// Artist, album and title share the rest of the width, each at least this wide.
constexpr int kTextColumnMinimum = 250;

}  // namespace

// The raw pointers take their values from the owning pointers through get(). Members are
// initialised in the order the header declares them, so each owner must stay declared before the
// pointer that borrows from it. Starting on the detached partners means calls through partners_
// and libraryPartner_ have an object behind them before the player is given.
TPlaylistManagerForm::TPlaylistManagerForm(QWidget* owner)
    : QWidget(owner),
      ui_(std::make_unique<Ui::TPlaylistManagerForm>()),
      detachedPartners_(std::make_unique<DetachedPlaylistPartners>()),
      qtDialogs_(std::make_unique<QtPlaylistDialogs>(this)),
      detachedLibraryPartner_(std::make_unique<DetachedPlaylistLibraryPartner>()),
      libraryPartner_(detachedLibraryPartner_.get()),
      partners_(detachedPartners_.get()),
      dialogs_(qtDialogs_.get()) {
  ui_->setupUi(this);
  ManagerLook::Apply(this, ui_->topBar);
  // Stays over the main window; a title bar without system buttons, closed by its own button.
  setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  loadButton = ui_->loadButton;
  appendButton = ui_->appendButton;
  saveButton = ui_->saveButton;

  // Kept in English and translated at each showing; the library half keeps its own.
  captions_ = std::make_unique<FormTexts>(this);
  libraryPanel_ = new PlaylistLibraryPanel(*this, ui_->libraryHalf);
  ui_->libraryHalfLayout->addWidget(libraryPanel_);
  libraryPanel_->SetPartner(*detachedLibraryPartner_);
  libraryPanel_->SetDialogs(*dialogs_);

  QTableView* view = ui_->playlistView;
  // The view gets its selection model only with this call, so it must come before connectControls,
  // which connects to that selection model. A later setModel would bring a new selection model and
  // leave the connection on the old one.
  view->setModel(&playlist_);
  QHeaderView* header = view->horizontalHeader();
  header->setSectionResizeMode(QHeaderView::Fixed);
  header->resizeSection(PlaylistModel::Number, kNumberWidth);
  header->resizeSection(PlaylistModel::Genre, kGenreWidth);
  header->resizeSection(PlaylistModel::Duration, kDurationWidth);
  // The viewport is watched rather than the view, because a scroll bar that comes or goes changes
  // the viewport's width while the view keeps its size.
  view->viewport()->installEventFilter(this);
  fitPlaylistColumns();
  header->setSectionsClickable(false);
  view->verticalHeader()->hide();
  playlistPopupMenu_ = new QMenu(this);
  playlistPopupMenu_->setObjectName(QStringLiteral("playlistPopupMenu"));

  deviceCopy_ = std::make_unique<DeviceCopy>(*this);
  devicePath_ = TPropertyStorage::ReadString(kPlaylistManagerSection, kDevicePath, QDir::homePath());
  placeOnScreen();
  QDir().mkpath(PlaylistsFolder());
  connectControls();
  updateTotalLabel();
}

// The panel is a child widget, which Qt would delete only in the QWidget destructor, after the
// members of this class are gone. Deleting it here, once FormDestroy has ended the fill and the
// copy, lets it go while the partners and dialogs it was given still exist.
TPlaylistManagerForm::~TPlaylistManagerForm() {
  FormDestroy();
  delete libraryPanel_;
  libraryPanel_ = nullptr;
}

void TPlaylistManagerForm::connectControls() {
  // Load, Append and Save hand over their own button as the sender. The file methods decide by
  // that pointer: null means the saved queue, and loadChosenFile compares it with the two buttons
  // to tell the playlist view from the random playlist.
  connect(ui_->loadButton, &QPushButton::clicked, this, [this] { loadButtonClick(loadButton); });
  connect(ui_->appendButton, &QPushButton::clicked, this, [this] { appendButtonClick(appendButton); });
  connect(ui_->saveButton, &QPushButton::clicked, this, [this] { saveButtonClick(saveButton); });
  connect(ui_->playButton, &QPushButton::clicked, this, &TPlaylistManagerForm::playButtonClick);
  connect(ui_->addToQueueButton, &QPushButton::clicked, this, &TPlaylistManagerForm::addToQueueButtonClick);
  connect(ui_->clearButton, &QPushButton::clicked, this, &TPlaylistManagerForm::clearButtonClick);
  connect(ui_->top25Button, &QPushButton::clicked, this, &TPlaylistManagerForm::top25ButtonClick);
  connect(ui_->CopyToDeviceButton, &QPushButton::clicked, this, &TPlaylistManagerForm::CopyToDeviceButtonClick);
  connect(ui_->CloseButton, &QToolButton::clicked, this, &QWidget::close);
  new EscapeCloses(this, ui_->CloseButton);
  connect(ui_->upButton, &QToolButton::clicked, this, &TPlaylistManagerForm::upButtonClick);
  connect(ui_->downButton, &QToolButton::clicked, this, &TPlaylistManagerForm::downButtonClick);
  connect(ui_->shuffleButton, &QToolButton::clicked, this, &TPlaylistManagerForm::shuffleButtonClick);
  connect(ui_->removeButton, &QToolButton::clicked, this, &TPlaylistManagerForm::removeButtonClick);
  connect(ui_->playlistView, &QTableView::doubleClicked, this, &TPlaylistManagerForm::removeButtonClick);
  connect(ui_->playlistView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          &TPlaylistManagerForm::playlistViewSelectionChanged);
  connect(ui_->playlistView, &QWidget::customContextMenuRequested, this, &TPlaylistManagerForm::showPlaylistPopup);
  playlistPopupMenu_->addAction(Tr(QStringLiteral("Move up")), this, &TPlaylistManagerForm::upButtonClick);
  playlistPopupMenu_->addAction(Tr(QStringLiteral("Move down")), this, &TPlaylistManagerForm::downButtonClick);
  playlistPopupMenu_->addSeparator();
  playlistPopupMenu_->addAction(Tr(QStringLiteral("Remove")), this, &TPlaylistManagerForm::removeButtonClick);
  connect(&playlist_, &PlaylistModel::TotalChanged, this, &TPlaylistManagerForm::updateTotalLabel);
}

// At 30, 30 on the primary screen, as large as it less 30 on each side.
void TPlaylistManagerForm::placeOnScreen() {
  // Without a primary screen the window keeps the place and size it has. On a screen of 1920 by
  // 1080 it becomes 1860 by 1020.
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect area = screen->geometry();
  move(area.left() + kScreenMargin, area.top() + kScreenMargin);
  resize(area.width() - 2 * kScreenMargin, area.height() - 2 * kScreenMargin);
}

// Only looks on: the event goes on to the base class, so the viewport still handles its own
// resize.
bool TPlaylistManagerForm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Resize && watched == ui_->playlistView->viewport()) fitPlaylistColumns();
  return QWidget::eventFilter(watched, event);
}

// Shares out what the three fixed columns leave. A viewport of 1200 leaves 1200 - 75 - 80 - 100 =
// 945, so 315 for each text column; one of 900 leaves 645, a third of which is 215, so the minimum
// of 250 applies and the columns together are wider than the viewport.
void TPlaylistManagerForm::fitPlaylistColumns() {
  const int rest = ui_->playlistView->viewport()->width() - kNumberWidth - kGenreWidth - kDurationWidth;
  const int width = std::max(kTextColumnMinimum, rest / 3);
  QHeaderView* header = ui_->playlistView->horizontalHeader();
  for (int column : {PlaylistModel::Artist, PlaylistModel::Album, PlaylistModel::Title})
    header->resizeSection(column, width);
}

QString TPlaylistManagerForm::Tr(const QString& text) const {
  return Translate(kPlaylistManagerSection, text);
}

QTableView* TPlaylistManagerForm::PlaylistView() const { return ui_->playlistView; }

bool TPlaylistManagerForm::IsLibraryFillShowing() const {
  // Hidden before it is deleted, so a panel that is gone is never asked.
  return shown_ && libraryPanel_ && libraryPanel_->IsPlaylistThreadRunning();
}

// --- Partners ----------------------------------------------------------------------------------

void TPlaylistManagerForm::SetLibraryPartner(PlaylistLibraryPartner& partner) {
  // The partner is held twice, here for CloseBalloons and in the panel for its own work, so both
  // must change together, as they do in DetachPartners.
  libraryPartner_ = &partner;
  libraryPanel_->SetPartner(partner);
}

// Goes back to the window's own detached partners, not to null, so later calls through these
// pointers need no null test.
void TPlaylistManagerForm::DetachPartners() {
  partners_ = detachedPartners_.get();
  libraryPartner_ = detachedLibraryPartner_.get();
  libraryPanel_->DetachPartner();
}

void TPlaylistManagerForm::SetDialogs(PlaylistDialogs& dialogs) {
  dialogs_ = &dialogs;
  libraryPanel_->SetDialogs(dialogs);
}

// --- The library half --------------------------------------------------------------------------

bool TPlaylistManagerForm::IsPlaylistThreadRunning() const { return libraryPanel_->IsPlaylistThreadRunning(); }

void TPlaylistManagerForm::StopAndWaitForPlaylistThread() { libraryPanel_->StopAndWaitForPlaylistThread(); }

void TPlaylistManagerForm::RefreshLibrary() { libraryPanel_->RefreshLibrary(); }

// RefreshLibrary refills only a view that is out of date, so the mark must come before it. A fill
// still running is ended first, as it may have read the library before the change.
void TPlaylistManagerForm::RefreshChangedLibrary() {
  libraryPanel_->StopAndWaitForPlaylistThread();
  libraryPanel_->MarkRefreshNeeded();
  libraryPanel_->RefreshLibrary();
}

// --- Showing and closing -------------------------------------------------------------------------

void TPlaylistManagerForm::showEvent(QShowEvent* event) {
  // Set before FormShow can start a fill, so the cover thread sees the window as shown from the
  // fill's beginning. The flag is atomic because that thread reads it while this one writes it.
  shown_ = true;
  QWidget::showEvent(event);
  FormShow();
}

void TPlaylistManagerForm::hideEvent(QHideEvent* event) {
  shown_ = false;
  QWidget::hideEvent(event);
}

void TPlaylistManagerForm::closeEvent(QCloseEvent* event) {
  // Preview and balloons end before the window goes. Accepting the event then only hides it, so
  // the rows and the random playlist are still there at the next showing.
  FormCloseQuery();
  event->accept();
}

// Reads queueMode anew at each showing, so it must be set before the window is shown. Queue mode
// returns early, and the library is not refilled while its half is hidden.
void TPlaylistManagerForm::FormShow() {
  captions_->Translate();
  updateTotalLabel();
  libraryPanel_->PrepareShow();
  if (queueMode) {
    ui_->libraryHalf->hide();
    fillFromQueue();
    return;
  }
  ui_->libraryHalf->show();
  // A splitter 1000 high gives 264 to the playlist and 736 to the library. One only 200 high would
  // give the library -64; the lower limit of 1 keeps its share above zero, at which a splitter
  // collapses a part.
  ui_->Splitter1->setSizes({playlistPanelHeight, std::max(1, ui_->Splitter1->height() - playlistPanelHeight)});
  RefreshLibrary();
}

// The playlist view shows the play queue: queued, ready and pending songs in order.
void TPlaylistManagerForm::fillFromQueue() {
  // Cleared before the queue is tested, so without a player the view is empty rather than showing
  // the rows of an earlier use.
  clearPlayList();
  PlaylistQueue* queue = partners_->Queue();
  if (!queue) return;
  // Taken before the count is read and held to the end of the loop, so the count and the positions
  // belong to the same state of the queue.
  QueueSongsLock lock(queue);
  for (int i = 0; i < queue->GetQueueCount(); ++i) AddToPlaylist(queue->GetQueuedSong(i));
}

void TPlaylistManagerForm::FormCloseQuery() {
  Log::message(QStringLiteral("PlaylistManager: FormCloseQuery"));
  libraryPanel_->StopPreview();
  libraryPartner_->CloseBalloons();
}

// The order matters: the fill and the copy work on objects of this window, so both must have ended
// before the destructor goes on to free them.
void TPlaylistManagerForm::FormDestroy() {
  Log::message(QStringLiteral("PlaylistManager: Destroy"));
  libraryPanel_->StopAndWaitForPlaylistThread();
  // A copy in hand finishes its file; the device keeps no half of one.
  deviceCopy_->Cancel();
  deviceCopy_->Wait();
  // Its end is never delivered now: the panel leaves here, so this window never deletes it.
  CloseCopyPanel();
  // Keeps the folder last picked for a device copy; the constructor reads it back at the next
  // start, with the home folder as the fallback.
  TPropertyStorage::WriteString(kPlaylistManagerSection, kDevicePath, devicePath_);
  randomPlaylist.clear();
}
