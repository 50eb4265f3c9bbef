// The window-level commands the icon bars, skin buttons, menus, actions and
// keys reach: settings, search, help, exit, minimise and the way back, the
// CD ripper, the playlist manager and the screensaver. Each checks its own
// lock and the library scan; a refused command does nothing, silently.

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QScreen>
#include <QTimer>
#include <QWindowStateChangeEvent>

#include "core/LibraryScanMode.h"
#include "core/OptionCaptions.h"
#include "core/OptionFlags.h"
#include "core/ProcessValues.h"
#include "core/ShowMessageDialog.h"
#include "core/TPropertyStorage.h"
#include "core/TQuivFactory.h"
#include "core/Translator.h"
#include "jukebox/Jukebox.h"
#include "library/ImportState.h"
#include "library/MainLibrary.h"
#include "library/TPlaylistManagerForm.h"
#include "library/TSongSearchForm.h"
#include "mainwindow/MainFormAssembly.h"
#include "mainwindow/MainFormConstants.h"
#include "mainwindow/MainFormParts.h"
#include "mainwindow/MainFormSongSearchPartner.h"
#include "mainwindow/THelp1Form.h"
#include "mainwindow/TMainForm.h"
#include "mainwindow/TScreenSaverForm.h"
#include "mainwindow/WindowParking.h"
#include "mainwindow/input/FocusMemory.h"
#include "mainwindow/skin/WindowSkin.h"
#include "network/ripper/TRipperForm.h"
#include "platform/log/Log.h"
#include "playback/PlayControl.h"
#include "playback/Player.h"
#include "playback/QueueCommands.h"
#include "playback/TMyQueue.h"
#include "settings/AccessPasswords.h"
#include "settings/TSettingsForm.h"
#include "ui_TMainForm.h"

namespace {
// Marks a window HideMainForm hid, so ShowMainForm brings back exactly those.
const char* const kHiddenTag = "qorvaneHiddenByMinimise";

// No library scan runs: the window commands that rebuild or leave the library wait for it.
bool NoScanRuns() { return LibraryScanMode == 0; }
}  // namespace

void TMainForm::FocusBack() { parts_->focusMemory->FocusBack(); }

void TMainForm::RunWindowCommand(WindowCommand command) {
  PlayControl& control = parts_->player->Control();
  switch (command) {
    case WindowCommand::PlayNext:
      nextButtonClick();
      break;
    case WindowCommand::ModifyQueue:
      ModifyQueueClick();
      break;
    case WindowCommand::ClearPlaylist:
      clearButtonClick();
      break;
    case WindowCommand::ResetPlaylist:
      control.stopButtonClick();
      break;
    case WindowCommand::FindSong:
      menuSearchButtonClick();
      break;
    case WindowCommand::Pause:
      pauseButtonClick();
      break;
    case WindowCommand::Settings:
      settingsButtonClick();
      break;
    case WindowCommand::Exit:
      exitButtonClick();
      break;
    case WindowCommand::RadioToggle:
      radioButtonClick();
      break;
    case WindowCommand::PlayPreviousSong:
      parts_->player->Commands().playPreviousSongClick();
      break;
    case WindowCommand::IncrementSongPosition:
      control.IncrementSongPositionClick();
      break;
    case WindowCommand::DecrementSongPosition:
      control.DecrementSongPositionClick();
      break;
    case WindowCommand::PlayNow:
      parts_->player->Commands().PlayNowClick();
      break;
    case WindowCommand::Help:
      helpButtonClick();
      break;
    case WindowCommand::VolumeUp:
      volUpBtnClick();
      break;
    case WindowCommand::VolumeDown:
      volDownBtnClick();
      break;
    case WindowCommand::MonitorOff:
      MonitorOff();
      break;
    case WindowCommand::Shutdown:
      shutdownBtnClick();
      break;
    case WindowCommand::SleepTimer:
      sleepBtnClick();
      break;
    case WindowCommand::RandomSelect10:
      RandomSelect10ActionExecute();
      break;
    case WindowCommand::ShowPlaylist:
      PlaylistButton1Click();
      break;
    case WindowCommand::CDRipper:
      ripCDButtonClick();
      break;
    case WindowCommand::ChangeVisualization:
      VisualizationButton1Click();
      break;
    case WindowCommand::ChangeVolume:
      volumeButton1Click();
      break;
    case WindowCommand::Minimize:
      MinimizeClick();
      break;
    case WindowCommand::SelectAll:
      SelectAllClick();
      break;
    case WindowCommand::DeSelectAll:
      DeSelectAllClick();
      break;
  }
}

void TMainForm::settingsButtonClick() {
  Log::MethodScope scope(QStringLiteral("settingsButtonClick"));
  if (!parts_->passwords->checkSettingsPassword() || !NoScanRuns()) return;
  TSettingsForm* settings = parts_->settingsForm;
  if (!settings->isVisible()) {
    ShowMainForm();
    settings->ShowPage(-1);
  }
  FocusBack();
}

void TMainForm::menuSearchButtonClick() {
  Log::MethodScope scope(QStringLiteral("menuSearchButtonClick"));
  if (NoScanRuns()) ShowSongSearch();
}

void MainFormAssembly::ConnectSongSearch() {
  TSettingsForm& settings = *parts_->settingsForm;
  parts_->songSearchPartner = std::make_unique<MainFormSongSearchPartner>(
      *window_, *ui_->QuivLibraryControl, *ui_->QuivSongControl, *parts_->player, settings);
  parts_->spotifyTargets = jukebox_.OpenStreamingTargets(*GetFactory());
}

// Bound as it is shown: the window is made on first use, never at the start. The saved
// Play Now option reaches it here too, since changing the option only tells a window that exists.
void TMainForm::ShowSongSearch() {
  TSongSearchForm* search = GetFactory()->GetSongSearchForm();
  search->SetPartner(*parts_->songSearchPartner);
  search->SetPlayNowVisible(OptionFlags::isPropertyOn(OptionCaption::kShowPlayNowButtonInSearchDialog));
  // Its full size is wider than a 1024-pixel screen: there it takes the screen's room instead.
  search->resize(QSize(TSongSearchForm::kWidth, TSongSearchForm::kHeight)
                     .boundedTo(screen()->availableGeometry().size()));
  search->show();
  // Without a window manager nothing hands a newly shown window the keys: Esc and typing
  // would still reach the main window behind it.
  search->raise();
  search->activateWindow();
}

void TMainForm::QuivLibraryControlSearchClick() { ShowSongSearch(); }

void TMainForm::helpButtonClick() {
  Log::MethodScope scope(QStringLiteral("helpButtonClick"));
  if (!parts_->passwords->checkShortcutPassword()) return;
  THelp1Form* help = GetFactory()->GetHelpForm();
  if (help->isVisible()) return;
  ShowMainForm();
  help->show();
}

void TMainForm::exitButtonClick() {
  Log::MethodScope scope(QStringLiteral("exitButtonClick"));
  if (!NoScanRuns()) return;
  Log::message(QStringLiteral("Closing application - exit button"));
  // The close asks the exit password.
  close();
}

void TMainForm::MinimizeClick() {
  Log::MethodScope scope(QStringLiteral("MinimizeClick"));
  if (parts_->passwords->checkShortcutPassword() && NoScanRuns()) HideMainForm();
}

void TMainForm::HideMainForm() {
  Log::MethodScope scope(QStringLiteral("HideMainForm"));
  // Without a notification area nothing could bring a hidden player back: the
  // window manager's minimise stands in, and its restore runs ShowMainForm.
  if (!trayIcon || !trayIcon->IsVisible()) {
    showMinimized();
    return;
  }
  for (QWidget* window : QApplication::topLevelWidgets()) {
    // The icon that brings the player back stays.
    if (IsTrayIconWindow(window)) continue;
    // The player itself may be on its way down through the system's minimise.
    const bool visible =
        window->isVisible() && (window == this || !window->isMinimized()) && !WindowParking::IsParked(window);
    window->setProperty(kHiddenTag, visible);
    if (!visible) continue;
    TPropertyStorage::SaveFormPosition(window);
    window->hide();
  }
}

void TMainForm::ShowMainForm() {
  // The player first, so the windows that were open over it come back over it.
  bool anyHidden = property(kHiddenTag).toBool();
  if (anyHidden) {
    setProperty(kHiddenTag, false);
    ShowMainWindow();
  }
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (window == this || !window->property(kHiddenTag).toBool()) continue;
    anyHidden = true;
    window->setProperty(kHiddenTag, false);
    window->show();
    window->raise();
    TPropertyStorage::RestoreFormPosition(window, false);
  }
  if (!anyHidden && isMinimized()) ShowMainWindow();
  FocusBack();
}

void TMainForm::TrayIconRestore() {
  if (ApplicationClosing || parts_->cleanedUp) return;
  ShowMainForm();
}

void TMainForm::MenuItem4Click() { ShowMainForm(); }

// While the tray icon shows, the system's minimise hides the whole program and
// its restore brings it back.
void TMainForm::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() != QEvent::WindowStateChange || !trayIcon || !trayIcon->IsVisible()) return;
  const auto* change = static_cast<QWindowStateChangeEvent*>(event);
  if (isMinimized() && !(change->oldState() & Qt::WindowMinimized)) {
    QTimer::singleShot(0, this, &TMainForm::HideMainForm);
  } else if (!isMinimized() && (change->oldState() & Qt::WindowMinimized)) {
    QTimer::singleShot(0, this, &TMainForm::TrayIconRestore);
  }
}

void TMainForm::ripCDButtonClick() {
  Log::MethodScope scope(QStringLiteral("ripCDButtonClick"));
  if (!parts_->passwords->checkShortcutPassword() || !NoScanRuns()) return;
  if (parts_->library->Roots().GetRootPaths(true).isEmpty()) {
    ShowMessageDialog(Translate(QStringLiteral("At least one music root must be added.")),
                      Translate(QStringLiteral("Unable to start CD ripper!")), 16);
    parts_->settingsForm->ShowPage(1);
    FocusBack();
    return;
  }
  ui_->Queue->SetAnimate(false);
  {
    Log::MethodScope scope(QStringLiteral("ShowRipper"));
    TRipperForm* ripper = GetFactory()->GetRipperForm();
    ripper->SetPartner(&jukebox_.Ripper());
    ripper->SetPopupTextPixels(Skin().ListTextPixels());
    ripper->exec();
    // Only the open window files songs; the window outlives this form at exit.
    ripper->SetPartner(nullptr);
  }
  FocusBack();
  ui_->Queue->SetAnimate(true);
}

// Modal, as the design shows every dialog of the ripper; the lookups run inside it.
void TMainForm::PlaylistButton1Click() {
  Log::MethodScope scope(QStringLiteral("PlaylistButton1Click"));
  if (!parts_->passwords->checkShortcutPassword() || !NoScanRuns()) return;
  TPlaylistManagerForm* manager = PlaylistManager();
  if (parts_->library->State().Value() != ImportState::kApplicationReady || manager->isVisible()) return;
  ShowMainForm();
  manager->queueMode = false;
  manager->setWindowModality(Qt::ApplicationModal);
  manager->show();
  FocusBack();
}

void TMainForm::ModifyQueueClick(QObject* sender) {
  Log::MethodScope scope(QStringLiteral("ModifyQueueClick"));
  if (sender == ui_->Queue && !OptionFlags::isPropertyOn(OptionCaption::kOpenPlaylistManagerOnDoubleClick))
    return;
  if (!parts_->passwords->checkShortcutPassword() ||
      parts_->library->State().Value() != ImportState::kApplicationReady)
    return;
  TPlaylistManagerForm* manager = PlaylistManager();
  manager->queueMode = true;
  manager->setWindowModality(Qt::ApplicationModal);
  manager->show();
  FocusBack();
}

void TMainForm::ScreenSaverActionExecute() {
  TScreenSaverForm* screensaver = GetFactory()->GetScreenSaverForm();
  if (screensaver->isVisible()) return;
  screensaver->ShowModal();
  FocusBack();
}
