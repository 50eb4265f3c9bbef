/*
 * Turns the settings dialog's option changes into calls on the main window, its controls, the
 * library and the factory's other windows. The dialog reaches this object through the pointer
 * registered in the constructor and cleared in the destructor. Almost nothing is stored here:
 * state is read from and written to the window, so the order of steps inside a method matters more
 * than the order of calls, except where a method builds on another, as RebuildLibrary does on
 * EmptyLibrary.
 */
#include "mainwindow/MainFormOptionTargets.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QSlider>

#include "controls/TBalloonHint.h"
#include "controls/TQuivButton.h"
#include "controls/TQuivIconBarControl.h"
#include "controls/TQuivLibraryControl.h"
#include "controls/TQuivSongControl.h"
#include "core/ProcessValues.h"
#include "core/TQuivFactory.h"
#include "library/BrowseTreeTarget.h"
#include "library/LibraryExport.h"
#include "library/MainLibrary.h"
#include "library/TPlaylistManagerForm.h"
#include "library/TSongSearchForm.h"
#include "mainwindow/MainFormConstants.h"
#include "mainwindow/MonitorWalk.h"
#include "mainwindow/TCoverForm.h"
#include "mainwindow/TCoverPlayingForm.h"
#include "mainwindow/TMainForm.h"
#include "mainwindow/TSpectrumForm.h"
#include "mainwindow/WindowParking.h"
#include "mainwindow/input/CoinKeyInput.h"
#include "platform/log/Log.h"
#include "playback/Player.h"
#include "playback/TMyQueue.h"
#include "settings/TPasswordForm.h"
#include "settings/TSettingsForm.h"

// Handing the window to QObject as parent makes Qt delete this object with the window. The dialog
// may be null, and then nothing is registered.
MainFormOptionTargets::MainFormOptionTargets(TMainForm& window, QSlider& positionSlider,
                                             TSettingsForm* dialog)
    : QObject(&window), window_(window), positionSlider_(positionSlider), dialog_(dialog) {
  if (dialog_) dialog_->SetOptionTargets(this);
}

MainFormOptionTargets::~MainFormOptionTargets() {
  // dialog_ is a QPointer, so it is null here if the dialog was deleted first.
  if (dialog_) dialog_->SetOptionTargets(nullptr);
}

bool MainFormOptionTargets::Started() const { return window_.Started(); }

bool MainFormOptionTargets::Windowed() const { return window_.IsWindowed(); }

// close() goes through the window's close event, which can refuse it.
void MainFormOptionTargets::CloseMainWindow() { window_.close(); }

// Includes the title bar and borders, which geometry() would leave out.
QRect MainFormOptionTargets::MainWindowBounds() const { return window_.frameGeometry(); }

// Any bar other than Bar::Main means the exit bar, here and in SetIconBarEntriesVisible.
void MainFormOptionTargets::SetIconBarVisible(Bar bar, bool visible) {
  (bar == Bar::Main ? window_.commandBar() : window_.exitBar())->setVisible(visible);
}

void MainFormOptionTargets::SetIconBarEntriesVisible(Bar bar, const QList<int>& entries, bool visible) {
  TQuivIconBarControl* control = bar == Bar::Main ? window_.commandBar() : window_.exitBar();
  std::vector<QuivIcon>& icons = control->GetQuivIconList();
  for (int entry : entries) {
    // Positions outside the bar are skipped: with 5 icons, 0 to 4 take effect while -1 and 5 do
    // nothing.
    if (entry >= 0 && entry < int(icons.size())) icons[size_t(entry)].Visible = visible;
  }
  // The flags were written straight into the control's own list, so the bar has to be measured
  // again; once after the loop covers all entries.
  control->CalcBarSize();
}

void MainFormOptionTargets::SetListFlag(ListFlag flag, bool on) {
  TQuivLibraryControl* library = window_.libraryControl();
  TQuivSongControl* songs = window_.songControl();
  TMyQueue* queue = window_.queue();
  // There is no default case: a flag without a case here changes nothing, so a new ListFlag needs
  // its own.
  switch (flag) {
    case ListFlag::ShowPlayCount:
      songs->SetShowPlayCount(on);
      break;
    case ListFlag::ShowRatings:
      songs->SetRatings(on);
      break;
    case ListFlag::ShowTrackNumbers:
      songs->SetShowTrackNumbers(on);
      break;
    case ListFlag::AutoSelectSubItems:
      library->SetAutoSelectSubItems(on);
      break;
    case ListFlag::SingleClickSelect:
      songs->SingleClickSelect = on;
      break;
    case ListFlag::ShowAllSongsOnHeaderClick:
      library->SetShowAllSongsOnHeaderClick(on);
      break;
    case ListFlag::AlignLeft:
      library->SetAlignLeft(on);
      break;
    case ListFlag::ShowClock:
      songs->SetShowClock(on);
      // Both clock flags ask for a repaint themselves, unlike the other song list flags here.
      songs->update();
      break;
    case ListFlag::Show24HourClock:
      songs->SetShow24HourClock(on);
      songs->update();
      break;
    case ListFlag::QueueCompactView:
      queue->SetCompactView(on);
      break;
    case ListFlag::QueueAlwaysScroll:
      queue->AlwaysScroll = on;
      break;
    case ListFlag::QueueShowsCovers:
      queue->SetShowCovers(on);
      break;
  }
}

void MainFormOptionTargets::ClearLibrarySelection() { window_.libraryControl()->Tree().SetSelection(-1, -1); }

void MainFormOptionTargets::SetQueueCreditMode(bool on, const QString& countText) {
  TMyQueue* queue = window_.queue();
  // The player's queue changes mode first, so the coin keys are told of a mode that is already in
  // force. There may be no coin key input, and then only the queue and its display change.
  window_.Player().Queue().SetCreditMode(on);
  if (CoinKeyInput* keys = window_.CoinKeys()) keys->ModeChanged();
  queue->CountText = countText;
  // CountText is a plain field, so the new text shows only after a repaint is asked for.
  queue->update();
}

void MainFormOptionTargets::SetPositionSliderVisible(bool visible) { positionSlider_.setVisible(visible); }

void MainFormOptionTargets::SetSearchPlayNowVisible(bool visible) {
  GetFactory()->GetSongSearchForm()->SetPlayNowVisible(visible);
}

void MainFormOptionTargets::SetDragZone(bool on) {
  // Navy shows the operator where to grab the window.
  QPalette palette = window_.palette();
  // Only the Window colour is replaced in the copied palette; the other roles stay as they were.
  // Off means black, not the colour from before.
  palette.setColor(QPalette::Window, on ? QColor(0, 0, 128) : QColor(Qt::black));
  window_.setPalette(palette);
  // Found by object name; without such a label only the colour changes.
  if (auto* label = window_.findChild<QLabel*>(QStringLiteral("dragLabel"))) label->setVisible(on);
}

void MainFormOptionTargets::RebuildLibrary() {
  // The old songs go before the search starts, so the search fills an empty library.
  EmptyLibrary();
  window_.Library().FindSongs(QStringLiteral("All"));
}

// Loads the skin already in use once more, under its current name.
void MainFormOptionTargets::ReloadSkin() { window_.LoadSkin(window_.skinName); }

void MainFormOptionTargets::LoadSkin(const QString& fileName) { window_.LoadSkin(fileName); }

bool MainFormOptionTargets::SpectrumBusy() const { return window_.SpectrumBusy(); }

void MainFormOptionTargets::SetSpectrumBusy(bool busy) { window_.SetSpectrumBusy(busy); }

void MainFormOptionTargets::ExportLibrary(bool refreshPlaylistManager) {
  MainLibrary& library = window_.Library();
  LibraryExport::ExportLibrary(library.Target(), library.State());
  // Comes after the export. While the program is closing the refresh is left out even if the
  // caller asked for it.
  if (refreshPlaylistManager && !ApplicationClosing) window_.PlaylistManager()->RefreshChangedLibrary();
}

void MainFormOptionTargets::EmptyLibrary() {
  // The playlist thread must have ended before the songs are cleaned up, or it could still be
  // working with them.
  window_.PlaylistManager()->StopAndWaitForPlaylistThread();
  window_.CleanUpSongs(-1, false);
}

void MainFormOptionTargets::ImportLibrary(int sortMode) {
  // The tick that sees the import done sorts the library and ends the update.
  window_.libraryControl()->BeginUpdate();
  // Started only once the browser's update has begun, so the browser is already held when the
  // import sets to work.
  window_.Library().ImportNow(sortMode);
}

// Returns a position in the monitor list, not a count: with the primary monitor first and one more
// after it the result is 1, and with the primary alone it is -1.
int MainFormOptionTargets::FirstNonPrimaryMonitor() const {
  const QList<MonitorInfo> monitors = MonitorWalk::CurrentMonitors();
  for (int i = 0; i < monitors.size(); ++i) {
    if (!monitors[i].primary) return i;
  }
  return -1;
}

void MainFormOptionTargets::ShowSpectrumWindow(int monitor) {
  TSpectrumForm* window = GetFactory()->GetSpectrumForm();
  const QList<QScreen*> screens = QGuiApplication::screens();
  // A monitor out of range, including the -1 that FirstNonPrimaryMonitor gives for none, leaves
  // the window's geometry alone; it is still shown.
  if (monitor >= 0 && monitor < screens.size()) window->setGeometry(screens[monitor]->geometry());
  window->show();
}

void MainFormOptionTargets::CloseSpectrumWindow() { GetFactory()->GetSpectrumForm()->close(); }

void MainFormOptionTargets::SetSecondaryMonitorRes() { window_.SetSecondaryMonitorRes(); }

void MainFormOptionTargets::RestoreSecondaryMonitorRes() { window_.RestoreSecondaryMonitorRes(); }

QRect MainFormOptionTargets::SecondaryMonitorRect() const {
  // Without a second monitor this is a null rectangle, so callers have to test for it before
  // placing a window.
  return window_.SecondaryMonitorGeometry().value_or(QRect());
}

void MainFormOptionTargets::PlaceCoverPlayingWindow(const QRect& bounds) {
  WindowParking::Place(GetFactory()->GetCoverPlayingForm(), bounds);
}

void MainFormOptionTargets::ParkCoverPlayingWindow() {
  WindowParking::Park(GetFactory()->GetCoverPlayingForm());
}

// Parks both the browse cover and the now-playing cover, where ParkCoverPlayingWindow parks only
// the latter.
void MainFormOptionTargets::ParkCoverWindows() {
  TQuivFactory& factory = *GetFactory();
  WindowParking::Park(factory.GetCoverForm());
  WindowParking::Park(factory.GetCoverPlayingForm());
}

void MainFormOptionTargets::ShowInformationBalloon(const QString& title, const QString& text, QWidget* anchor,
                                                   int durationMs) {
  TBalloonHint* balloon = window_.HintBalloon();
  // With no balloon the message is dropped without a sign to the caller.
  if (!balloon) return;
  // Set before showing, as the call that shows the balloon takes no duration.
  balloon->SetDuration(durationMs);
  balloon->ShowTextHintBalloon(TBalloonHint::Kind::Information, title, text, 300, 50, 50, anchor,
                               TBalloonHint::Arrow::TopRight);
}

std::optional<QString> MainFormOptionTargets::AskNewPassword() { return GetFactory()->GetPasswordForm()->Ask(); }

// Unlike MainFormLibraryViews::StopTick, this does not report whether the tick was running, so a
// caller that must restore the earlier state has to know it.
void MainFormOptionTargets::DisableSecondTimer() { window_.DisableSecondTimer(); }

void MainFormOptionTargets::EnableSecondTimer() { window_.EnableSecondTimer(); }

bool MainFormOptionTargets::ChooseRandomPlaylist() {
  return GetFactory()->GetPlaylistManagerForm()->ChooseRandomPlaylist();
}

QList<QWidget*> MainFormOptionTargets::SkinButtons() const {
  // Copied one by one because a list of TQuivButton pointers does not convert to a list of QWidget
  // pointers. The caller gets the pointers, not ownership of the buttons.
  QList<QWidget*> buttons;
  for (TQuivButton* button : window_.skinButtons) buttons << button;
  return buttons;
}

void MainFormOptionTargets::SetVisualisation(int index) { window_.SetVisualisation(index); }
