// The window's input: keys from the window, the lists and the station tree
// go to the one key handler; pointer moves keep the idle counters honest;
// the focus is remembered; the two-second tick watches for a player left alone.

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QTreeWidget>

#include "controls/TQuivLibraryControl.h"
#include "controls/TQuivSongControl.h"
#include "core/OptionCaptions.h"
#include "core/OptionFlags.h"
#include "core/ProcessValues.h"
#include "core/TQuivFactory.h"
#include "mainwindow/MainFormAssembly.h"
#include "mainwindow/MainFormHelpPartner.h"
#include "mainwindow/MainFormKeyCommands.h"
#include "mainwindow/MainFormMenus.h"
#include "mainwindow/MainFormParts.h"
#include "mainwindow/MainFormScreenSaverPartner.h"
#include "mainwindow/MainFormSecurityTargets.h"
#include "mainwindow/MainFormSkinButtonCommands.h"
#include "mainwindow/MainFormTrayIcon.h"
#include "mainwindow/SpectrumClock.h"
#include "mainwindow/TMainForm.h"
#include "mainwindow/TScreenSaverForm.h"
#include "mainwindow/TrayAnimation.h"
#include "mainwindow/idle/SecurityTick.h"
#include "mainwindow/input/CoinKeyInput.h"
#include "mainwindow/input/FocusMemory.h"
#include "mainwindow/input/MainKeyHandler.h"
#include "mainwindow/input/SkinButtonDispatch.h"
#include "mainwindow/skin/ScreenScale.h"
#include "mainwindow/skin/WindowSkin.h"
#include "platform/log/Log.h"
#include "playback/Player.h"
#include "playback/SongStart.h"
#include "playback/TAudioHandler.h"
#include "playback/TMyQueue.h"
#include "playback/TSpectrumPanel.h"
#include "settings/AccessPasswords.h"
#include "settings/TSettingsForm.h"
#include "ui_TMainForm.h"

namespace {
constexpr Qt::KeyboardModifiers kShortcutModifiers =
    Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier;
}  // namespace

void MainFormAssembly::ConnectInput() {
  TQuivFactory& factory = *GetFactory();
  // The skin's fonts made it already; the idle tick and the menu's partner share it.
  TScreenSaverForm& screensaver = *factory.GetScreenSaverForm();
  parts_->focusMemory = std::make_unique<FocusMemory>(*window_);
  parts_->keyCommands = std::make_unique<MainFormKeyCommands>(*window_, *ui_->QuivLibraryControl,
                                                              *ui_->QuivSongControl, *parts_->focusMemory,
                                                              parts_->player->Credits(), *parts_->passwords);
  parts_->keyHandler =
      std::make_unique<MainKeyHandler>(*parts_->keyCommands, parts_->idle, window_->shortcutTexts);
  parts_->coinKeys = std::make_unique<CoinKeyInput>(parts_->player->Credits(), parts_->player->Credits());
  parts_->securityTargets = std::make_unique<MainFormSecurityTargets>(
      *window_, *parts_->focusMemory, *parts_->player, *parts_->spectrumClock, *ui_->SpectrumPanel1,
      *ui_->Queue, *parts_->settingsForm, screensaver);
  parts_->securityTick = std::make_unique<SecurityTick>(*parts_->securityTargets, parts_->idle,
                                                        parts_->player->Start().SongLock());
  QObject::connect(parts_->securityTimer, &QTimer::timeout, window_, &TMainForm::securityTimerTimer);
  CreatePowerCommands();
  parts_->skinButtonCommands = std::make_unique<MainFormSkinButtonCommands>(
      *window_, *ui_->QuivLibraryControl, *ui_->QuivSongControl, *parts_->player, *ui_->WMP);
  parts_->skinButtonDispatch = std::make_unique<SkinButtonDispatch>(*parts_->skinButtonCommands);
  parts_->trayTarget = std::make_unique<MainFormTrayIcon>(window_->trayIcon);
  parts_->trayAnimation = std::make_unique<TrayAnimation>(*parts_->trayTarget);
  parts_->helpPartner = std::make_unique<MainFormHelpPartner>(*window_, *factory.GetHelpForm());

  // The lists raise their key event after their own handling.
  QObject::connect(ui_->QuivLibraryControl, &TQuivListControl::OnKeyDown, window_,
                   [this](TQuivListControl*, int& key, Qt::KeyboardModifiers shift) {
                     parts_->keyHandler->MyKeyDown(KeyCommands::Source::Browser, key,
                                                   shift & kShortcutModifiers);
                   });
  QObject::connect(ui_->QuivSongControl, &TQuivListControl::OnKeyDown, window_,
                   [this](TQuivListControl*, int& key, Qt::KeyboardModifiers shift) {
                     parts_->keyHandler->MyKeyDown(KeyCommands::Source::SongList, key,
                                                   shift & kShortcutModifiers);
                   });
  ui_->radioTreeView->installEventFilter(window_);
  // Pointer moves over the window and its lists, with no button held too.
  QWidget* pointerAreas[] = {window_, ui_->Queue, ui_->QuivLibraryControl, ui_->QuivSongControl,
                             ui_->radioTreeView->viewport()};
  for (QWidget* area : pointerAreas) {
    area->setMouseTracking(true);
    area->installEventFilter(window_);
  }
  // The enlarged visualisation covers the window: a move over it ends the zoom.
  ui_->SpectrumPanel1->setMouseTracking(true);
  ui_->SpectrumPanel1->installEventFilter(window_);
  QObject::connect(qApp, &QApplication::focusChanged, window_, &TMainForm::ActiveControlChanged);
  QObject::connect(ui_->InfoCloseBtn, &QPushButton::clicked, window_, &TMainForm::InfoCloseBtnClick);
  ConnectCommandDoors();
  parts_->menus->CreateMainMenu();
  parts_->menus->CreateRadioMenu();
  // A right click on the screensaver opens the lists' menu.
  parts_->screenSaverPartner = std::make_unique<MainFormScreenSaverPartner>(*parts_->mainMenu, screensaver);
}

// The actions of the menus and the tray run the window's commands; their keys
// are the key handler's alone (the actions only show them).
void MainFormAssembly::ConnectCommandDoors() {
  const std::pair<QAction*, void (TMainForm::*)()> doors[] = {
      {ui_->ExitAction, &TMainForm::ExitActionClick},
      {ui_->SettingsAction, &TMainForm::settingsButtonClick},
      {ui_->HelpAction, &TMainForm::helpButtonClick},
      {ui_->SearchAction, &TMainForm::menuSearchButtonClick},
      {ui_->RadioAction, &TMainForm::radioButtonClick},
      {ui_->playlistManagerAction, &TMainForm::PlaylistButton1Click},
      {ui_->MinimizeAction, &TMainForm::MinimizeClick},
      {ui_->RipperAction, &TMainForm::ripCDButtonClick},
      {ui_->ScreenSaverAction, &TMainForm::ScreenSaverActionExecute},
      {ui_->MenuItem4, &TMainForm::MenuItem4Click},
  };
  for (const auto& [action, command] : doors) QObject::connect(action, &QAction::triggered, window_, command);
  QObject::connect(ui_->ModifyQueueAction, &QAction::triggered, window_,
                   [this] { window_->ModifyQueueClick(); });
  QObject::connect(ui_->Queue, &TMyQueue::OnDblClick, window_,
                   [this](TMyQueue* queue) { window_->ModifyQueueClick(queue); });
  QObject::connect(ui_->QuivLibraryControl, &TQuivLibraryControl::OnSearchClick, window_,
                   &TMainForm::QuivLibraryControlSearchClick);
}

void MainFormAssembly::DisconnectInput() {
  QObject::disconnect(qApp, &QApplication::focusChanged, window_, &TMainForm::ActiveControlChanged);
}

// The window's own keys: those of the window itself and of the controls
// without a key handler of their own (the queue, the bars). The lists and the
// station tree have had their go at a key by the time it reaches the window.
void TMainForm::keyPressEvent(QKeyEvent* event) {
  QWidget* focus = QApplication::focusWidget();
  const bool handled = focus == ui_->QuivLibraryControl || focus == ui_->QuivSongControl ||
                       focus == ui_->radioTreeView || ui_->radioTreeView->isAncestorOf(focus);
  if (handled || !parts_->keyHandler) {
    event->ignore();
    return;
  }
  int key = event->key();
  parts_->keyHandler->MyKeyDown(KeyCommands::Source::Window, key, event->modifiers() & kShortcutModifiers);
  event->setAccepted(key == 0);
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event) {
  if (!parts_->keyHandler) return QWidget::eventFilter(watched, event);
  if (watched == ui_->radioTreeView) {
    if (event->type() == QEvent::KeyPress) {
      auto* keyEvent = static_cast<QKeyEvent*>(event);
      int key = keyEvent->key();
      parts_->keyHandler->MyKeyDown(KeyCommands::Source::RadioTree, key,
                                    keyEvent->modifiers() & kShortcutModifiers);
      if (key != 0) parts_->keyHandler->RadioTreeKeyPress(key);
      // A used-up key never reaches the tree: no beep, no expansion.
      return key == 0;
    }
    if (event->type() == QEvent::KeyRelease) {
      auto* keyEvent = static_cast<QKeyEvent*>(event);
      int key = keyEvent->key();
      parts_->keyHandler->RadioTreeKeyUp(key, keyEvent->modifiers() & kShortcutModifiers);
      return key == 0;
    }
  }
  if (event->type() == QEvent::MouseMove) {
    const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
    // The panel's moves are its own: passed on, the window would count them a second time.
    if (watched == ui_->SpectrumPanel1) {
      SpectrumPanel1MouseMove(at.x(), at.y());
      return true;
    }
    BackgroundPanelMouseMove(at.x(), at.y());
  }
  return QWidget::eventFilter(watched, event);
}

void TMainForm::SpectrumPanel1MouseMove(int x, int y) {
  if (!parts_->idle.zoomed) return;
  Log::message(QStringLiteral("SpectrumPanel1MouseMove: During vis zoom"));
  BackgroundPanelMouseMove(x, y);
}

void TMainForm::BackgroundPanelMouseMove(int x, int y) {
  IdleState& idle = parts_->idle;
  idle.screensaverTicks = 0;
  if (x != idle.lastPointer.x() || y != idle.lastPointer.y()) idle.coverTicks = 0;
  // Any vertical move counts, a horizontal one only with the zoom option on.
  const bool zoomOption = OptionFlags::isPropertyOn(OptionCaption::kZoomVisualisationWhenNotTouched);
  if ((zoomOption && x != idle.lastPointer.x()) || y != idle.lastPointer.y()) {
    idle.zoomTicks = 0;
    try {
      if (idle.zoomed && !UndoZoom()) return;
    } catch (const std::exception& error) {
      Log::error(QStringLiteral("BackgroundPanelMouseMove: ") + QString::fromUtf8(error.what()));
      return;
    }
  }
  idle.lastPointer = QPoint(x, y);
}

// The enlarged visualisation back in its skin rectangle, scaled to the window.
bool TMainForm::UndoZoom() {
  TSpectrumPanel* panel = ui_->SpectrumPanel1;
  DesignRect design;
  if (!parts_->skin->Rects().Find(panel->objectName(), design)) {
    Log::error(QStringLiteral("Unable to find bounce of SpectrumPanel1=<%1>").arg(panel->objectName()));
    return false;
  }
  const QSize designSize = parts_->skin->DesignSize();
  panel->setGeometry(ScreenScale::For(size(), designSize.width(), designSize.height()).Scale(design));
  // Back under the lists, where the window's design stacks it.
  panel->stackUnder(ui_->QuivLibraryControl);
  parts_->player->Engine().ResizeSpectrum(panel->width(), panel->height());
  parts_->idle.zoomed = false;
  ui_->Queue->SetAnimate(true);
  return true;
}

void TMainForm::ActiveControlChanged() { parts_->focusMemory->ActiveControlChanged(); }

QWidget* TMainForm::LastActiveControl() const {
  return parts_->focusMemory ? parts_->focusMemory->LastActiveControl() : nullptr;
}

// The song list shows the row the guest opened; a song being pre-listened stops
// unless the operator keeps previews running.
void TMainForm::QuivLibraryControlSubItemSelected(TQuivListItem* row, int subIndex, bool grouped) {
  if (!ApplicationClosing && !parts_->settingsForm->PreviewOn()) parts_->player->Engine().FreePreview();
  // While the browser ends the start-up's update in turns, the song list's
  // paint takes a turn of its own too.
  if (ui_->QuivLibraryControl->IsEndingInTurns()) {
    ui_->QuivSongControl->SetSongsPaintingNextTurn(row, subIndex, grouped);
  } else {
    ui_->QuivSongControl->SetSongs(row, subIndex, grouped);
  }
}

void TMainForm::InfoCloseBtnClick() { ui_->InfoPanel->hide(); }

void TMainForm::ExitActionClick() { close(); }

void TMainForm::securityTimerTimer() { parts_->securityTick->Run(); }

// A skin button carries the name of its function; its double-click runs the same.
void TMainForm::ImgBtnClick(QObject* sender) {
  if (sender) parts_->skinButtonDispatch->Click(sender->objectName());
}

void TMainForm::ImgBtnDBLClick(QObject* sender) { ImgBtnClick(sender); }

// The tray icon turns while something plays.
void TMainForm::UpdateTrayAnimation() {
  const bool playing =
      parts_->player->Engine().IsSomethingPlaying() || parts_->player->Start().IsPlayingVideo();
  parts_->trayAnimation->Update(playing);
}

// --- Steps of the one-second tick -------------------------------------------

void TMainForm::CheckLibraryFocus() {
  TQuivLibraryControl* browser = ui_->QuivLibraryControl;
  if (ui_->radioPanel->isVisible() || !isVisible() || !browser->isVisible() ||
      QApplication::activeWindow() != this)
    return;
  QWidget* active = focusWidget();
  if (active == browser || active == ui_->QuivSongControl) return;
  browser->setFocus(Qt::OtherFocusReason);
  if (browser->hasFocus()) {
    Log::message(QStringLiteral("Changed focus to Library"));
  } else {
    Log::error(QStringLiteral("Error setting focus to library control"));
  }
}

// A full-screen window follows its monitor when the resolution changed under it.
void TMainForm::CheckScreenSize() {
  if (parts_->windowed) return;
  const QList<QScreen*> screens = QGuiApplication::screens();
  if (primaryMonitor < 0 || primaryMonitor >= screens.size()) return;
  const QSize monitor = screens.at(primaryMonitor)->geometry().size();
  if (size() == monitor) return;
  resize(monitor.width(), height());
  resize(width(), monitor.height());
  Log::message(
      QStringLiteral("secondTimerTimer: ScreenSize change detected %1, %2").arg(width()).arg(height()));
}
