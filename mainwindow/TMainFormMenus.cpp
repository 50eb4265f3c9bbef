// The lists' right-click menu: the song commands only over the song list,
// the songs played before, the other music roots a song can move to, and
// the window's commands.

#include <QAction>
#include <QMenu>
#include <QMouseEvent>
#include <exception>

#include "controls/TQuivSongControl.h"
#include "core/OptionCaptions.h"
#include "core/OptionFlags.h"
#include "core/TQuivFactory.h"
#include "core/Translator.h"
#include "library/LibraryEdits.h"
#include "library/MainLibrary.h"
#include "library/MoveMenus.h"
#include "mainwindow/MainFormPlayerWindow.h"
#include "mainwindow/TMainForm.h"
#include "platform/log/Log.h"
#include "playback/Player.h"
#include "playback/QueueCommands.h"
#include "playback/SongStart.h"
#include "playback/TMyQueue.h"
#include "ui_TMainForm.h"

namespace {
// A root's name shown as it is written: "R&B" is no shortcut.
QString literalMenuText(QString text) { return text.replace(QLatin1Char('&'), QStringLiteral("&&")); }
}  // namespace

void TMainForm::CreateMainMenu() {
  mainMenu_ = new QMenu(this);
  mainMenu_->setObjectName(QStringLiteral("MainMenu"));
  previousSongMenu_ = new QMenu(Translate(QStringLiteral("Play previous song")), mainMenu_);
  previousSongMenu_->setObjectName(QStringLiteral("PlayPreviousSongMenu"));
  moveToRootMenu_ = new QMenu(Translate(QStringLiteral("Move song to other root")), mainMenu_);
  moveToRootMenu_->setObjectName(QStringLiteral("MoveToRootMenu"));
  mainMenu_->addActions({ui_->AddToQueueAction, ui_->PlayNowAction, ui_->RandomSelect10Action,
                         ui_->ClearAction, ui_->ClearStopAction, ui_->NextAction, ui_->ModifyQueueAction});
  mainMenu_->addMenu(previousSongMenu_);
  mainMenu_->addMenu(skipQueuedSongMenu_);
  mainMenu_->addActions({ui_->PauseAction, ui_->SearchAction});
  mainMenu_->addMenu(moveToRootMenu_);
  mainMenu_->addActions({ui_->RadioAction, ui_->RipperAction, ui_->playlistManagerAction, ui_->SettingsAction,
                         ui_->MinimizeAction, ui_->ScreenSaverAction, ui_->HelpAction, ui_->ExitAction});

  QueueCommands& commands = player_->Commands();
  connect(ui_->AddToQueueAction, &QAction::triggered, this, [&commands] { commands.AddToQueueClick(); });
  connect(ui_->PlayNowAction, &QAction::triggered, this, [&commands] { commands.PlayNowClick(); });
  connect(ui_->PlayPrevSongAction, &QAction::triggered, this, [&commands] { commands.playPreviousSongClick(); });
  connect(ui_->SelectAll, &QAction::triggered, this, [this] { SelectAllClick(); });
  connect(ui_->DeSelectAll, &QAction::triggered, this, [this] { DeSelectAllClick(); });
  connect(moveToRootMenu_, &QMenu::triggered, this, [this](QAction* item) {
    MoveSingleSongToOtherRootClick(MoveMenuTargetIndex(item));
  });
  // The window itself, the song list and the queue open it.
  connect(ui_->QuivSongControl, &TQuivListControl::OnMouseUp, this,
          [this](TQuivListControl*, Qt::MouseButton button, Qt::KeyboardModifiers, int x, int y) {
            MyMouseUp(ui_->QuivSongControl, button, x, y);
          });
  connect(ui_->Queue, &TMyQueue::OnMouseDown, this, [this](TMyQueue*, Qt::MouseButton button, QPoint at) {
    MyMouseUp(ui_->Queue, button, at.x(), at.y());
  });
}

void TMainForm::mouseReleaseEvent(QMouseEvent* event) {
  QWidget::mouseReleaseEvent(event);
  const QPoint at = event->position().toPoint();
  MyMouseUp(this, event->button(), at.x(), at.y());
}

void TMainForm::MyMouseUp(QWidget* sender, Qt::MouseButton button, int x, int y) {
  if (button != Qt::RightButton || !OptionFlags::isPropertyOn(OptionCaption::kShowRightClickMenu)) return;
  try {
    const bool songList = sender == ui_->QuivSongControl;
    for (QAction* songOnly : {ui_->AddToQueueAction, ui_->PlayNowAction, moveToRootMenu_->menuAction()})
      songOnly->setEnabled(songList);
    for (QAction* songOnly : SongListMenuItems()) songOnly->setEnabled(songList);

    previousSongMenu_->clear();
    const QList<TSongPtr>& history = player_->Start().HistoryList();
    // Each item keeps its song: a song starting while the menu is open moves the history on.
    for (const TSongPtr& song : history) {
      QAction* item = previousSongMenu_->addAction(
          literalMenuText(song->GetArtist() + QStringLiteral(" - ") + song->GetTitle()));
      connect(item, &QAction::triggered, this, [this, song] { PreviousSongActionExecute(song); });
    }
    previousSongMenu_->setEnabled(!history.isEmpty());

    if (songList) {
      FillMoveMenu(moveToRootMenu_, library_->Roots().GetRootNames(true));
    }
    mainMenu_->popup(sender->mapToGlobal(QPoint(x, y)));
  } catch (const std::exception& error) {
    Log::error(QStringLiteral("Exception during MouseUp: ") + QString::fromUtf8(error.what()));
  }
}

void TMainForm::PreviousSongActionExecute(const TSongPtr& song) {
  player_->Commands().PreviousSongActionExecute(song);
}

void TMainForm::SelectAllClick() { player_->Commands().SelectAllClick(); }

void TMainForm::DeSelectAllClick() { player_->Commands().DeSelectAllClick(); }

// The song list's song goes to the root at that place of the submenu.
void TMainForm::MoveSingleSongToOtherRootClick(int position) {
  Log::MethodScope scope(QStringLiteral("MoveSingleSongToOtherRootClick"));
  const TSongPtr song = ui_->QuivSongControl->GetSelectedSong();
  if (!song || position < 0) return;
  MusicRoots& roots = library_->Roots();
  library_->Edits().MoveSingleSongToOtherRoot(song, roots.GetRootPaths(true), roots.GetRootNames(true),
                                              position);
}
