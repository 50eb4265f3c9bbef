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
#include "core/ScreenFit.h"
#include "core/TQuivFactory.h"
#include "core/Translator.h"
#include "library/LibraryEdits.h"
#include "library/MainLibrary.h"
#include "library/MoveMenus.h"
#include "mainwindow/MainFormMenus.h"
#include "mainwindow/MainFormParts.h"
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

// Builds the menu and its submenus and connects the actions; the order of the add calls is the
// order on screen. MyMouseUp later fills the submenus and enables the items, so this has to run
// before the first right click.
void MainFormMenus::CreateMainMenu() {
  parts_->mainMenu = new QMenu(window_);
  parts_->mainMenu->setObjectName(QStringLiteral("MainMenu"));
  parts_->previousSongMenu = new QMenu(Translate(QStringLiteral("Play previous song")), parts_->mainMenu);
  parts_->previousSongMenu->setObjectName(QStringLiteral("PlayPreviousSongMenu"));
  parts_->moveToRootMenu = new QMenu(Translate(QStringLiteral("Move song to other root")), parts_->mainMenu);
  parts_->moveToRootMenu->setObjectName(QStringLiteral("MoveToRootMenu"));
  parts_->mainMenu->addActions({ui_->AddToQueueAction, ui_->PlayNowAction, ui_->RandomSelect10Action,
                                ui_->ClearAction, ui_->ClearStopAction, ui_->NextAction,
                                ui_->ModifyQueueAction});
  parts_->mainMenu->addMenu(parts_->previousSongMenu);
  // The one submenu that is not made in this method; it must exist before the call.
  parts_->mainMenu->addMenu(parts_->skipQueuedSongMenu);
  parts_->mainMenu->addActions({ui_->PauseAction, ui_->SearchAction});
  parts_->mainMenu->addMenu(parts_->moveToRootMenu);
  parts_->mainMenu->addActions({ui_->RadioAction, ui_->RipperAction, ui_->playlistManagerAction,
                                ui_->SettingsAction, ui_->MinimizeAction, ui_->ScreenSaverAction,
                                ui_->HelpAction, ui_->ExitAction});

  // The handlers below keep this reference, so the player's commands must live as long as the
  // connections. Those end with window_, which is their context object.
  QueueCommands& commands = parts_->player->Commands();
  QObject::connect(ui_->AddToQueueAction, &QAction::triggered, window_,
                   [&commands] { commands.AddToQueueClick(); });
  QObject::connect(ui_->PlayNowAction, &QAction::triggered, window_,
                   [&commands] { commands.PlayNowClick(); });
  QObject::connect(ui_->PlayPrevSongAction, &QAction::triggered, window_,
                   [&commands] { commands.playPreviousSongClick(); });
  QObject::connect(ui_->SelectAll, &QAction::triggered, window_, [this] { window_->SelectAllClick(); });
  QObject::connect(ui_->DeSelectAll, &QAction::triggered, window_, [this] { window_->DeSelectAllClick(); });
  // One connection on the submenu serves all its items, so refilling it needs no new connections.
  // The item is turned into its position in the list of roots.
  QObject::connect(parts_->moveToRootMenu, &QMenu::triggered, window_,
                   [this](QAction* item) { MoveSingleSongToOtherRootClick(MoveMenuTargetIndex(item)); });
  // The window itself, the song list and the queue open it.
  QObject::connect(ui_->QuivSongControl, &TQuivListControl::OnMouseUp, window_,
                   [this](TQuivListControl*, Qt::MouseButton button, Qt::KeyboardModifiers, int x, int y) {
                     // The control goes along as the sender because the position is relative to it
                     // and because MyMouseUp enables the song commands by it.
                     MyMouseUp(ui_->QuivSongControl, button, x, y);
                   });
  QObject::connect(ui_->Queue, &TMyQueue::OnMouseDown, window_,
                   [this](TMyQueue*, Qt::MouseButton button, QPoint at) {
                     MyMouseUp(ui_->Queue, button, at.x(), at.y());
                   });
}

// Covers releases that reach the window itself. The position is relative to the window, so the
// window is passed as the sender.
void TMainForm::mouseReleaseEvent(QMouseEvent* event) {
  QWidget::mouseReleaseEvent(event);
  const QPoint at = event->position().toPoint();
  parts_->menus->MyMouseUp(this, event->button(), at.x(), at.y());
}

// Brings the menu up to date and then opens it at the mouse. The state is set anew on each call,
// since one menu serves the song list, the queue and the window.
void MainFormMenus::MyMouseUp(QWidget* sender, Qt::MouseButton button, int x, int y) {
  if (button != Qt::RightButton || !OptionFlags::isPropertyOn(OptionCaption::kShowRightClickMenu)) return;
  try {
    // Compared by identity: the queue is a list too, but gets no song commands.
    const bool songList = sender == ui_->QuivSongControl;
    for (QAction* songOnly :
         {ui_->AddToQueueAction, ui_->PlayNowAction, parts_->moveToRootMenu->menuAction()})
      songOnly->setEnabled(songList);
    for (QAction* songOnly : SongListMenuItems()) songOnly->setEnabled(songList);

    // Clearing also deletes the items the submenu owns, and their connections with them, so old
    // songs do not pile up.
    parts_->previousSongMenu->clear();
    const QList<TSongPtr>& history = parts_->player->Start().HistoryList();
    // Each item keeps its song: a song starting while the menu is open moves the history on.
    for (const TSongPtr& song : history) {
      QAction* item = parts_->previousSongMenu->addAction(
          literalMenuText(song->GetArtist() + QStringLiteral(" - ") + song->GetTitle()));
      QObject::connect(item, &QAction::triggered, window_, [this, song] { PreviousSongActionExecute(song); });
    }
    // With no history the submenu stays visible but cannot be opened.
    parts_->previousSongMenu->setEnabled(!history.isEmpty());

    // Over other controls the submenu is disabled, so its old content does not matter. The names
    // are asked for with the same argument as in MoveSingleSongToOtherRootClick, which keeps
    // positions and roots in step.
    if (songList) {
      FillMoveMenu(parts_->moveToRootMenu, parts_->library->Roots().GetRootNames(true));
    }
    // A click at (10, 20) in a control whose corner is at (300, 200) on the screen opens the menu
    // at (310, 220).
    ScreenFit::Popup(*parts_->mainMenu, sender->mapToGlobal(QPoint(x, y)));
  } catch (const std::exception& error) {
    // An error while filling is logged and the menu does not open, instead of the exception
    // passing into Qt's event handling.
    Log::error(QStringLiteral("Exception during MouseUp: ") + QString::fromUtf8(error.what()));
  }
}

void MainFormMenus::PreviousSongActionExecute(const TSongPtr& song) {
  parts_->player->Commands().PreviousSongActionExecute(song);
}

void TMainForm::SelectAllClick() { parts_->player->Commands().SelectAllClick(); }

void TMainForm::DeSelectAllClick() { parts_->player->Commands().DeSelectAllClick(); }

// The song list's song goes to the root at that place of the submenu.
void MainFormMenus::MoveSingleSongToOtherRootClick(int position) {
  Log::MethodScope scope(QStringLiteral("MoveSingleSongToOtherRootClick"));
  // The selection is read when the item is chosen, not when the menu opened. Without a selected
  // song, or with a negative position, nothing happens.
  const TSongPtr song = ui_->QuivSongControl->GetSelectedSong();
  if (!song || position < 0) return;
  MusicRoots& roots = parts_->library->Roots();
  // Paths and names are fetched with the same flag, because the one position has to mean the same
  // root in both lists.
  parts_->library->Edits().MoveSingleSongToOtherRoot(song, roots.GetRootPaths(true), roots.GetRootNames(true),
                                                     position);
}
