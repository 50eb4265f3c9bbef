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
#include "platform/log/Log.h"
#include "playback/TMyQueue.h"
#include "settings/TPasswordForm.h"
#include "settings/TSettingsForm.h"
#include "ui_TMainForm.h"

MainFormOptionTargets::MainFormOptionTargets(TMainForm& form, TSettingsForm* dialog)
    : QObject(&form), form_(form), dialog_(dialog) {
  if (dialog_) dialog_->SetOptionTargets(this);
}

MainFormOptionTargets::~MainFormOptionTargets() {
  if (dialog_) dialog_->SetOptionTargets(nullptr);
}

bool MainFormOptionTargets::Started() const { return form_.Started(); }

bool MainFormOptionTargets::Windowed() const { return form_.IsWindowed(); }

void MainFormOptionTargets::CloseMainWindow() { form_.close(); }

QRect MainFormOptionTargets::MainWindowBounds() const { return form_.frameGeometry(); }

void MainFormOptionTargets::SetIconBarVisible(Bar bar, bool visible) {
  (bar == Bar::Main ? form_.ui_->QuivIconBarControl1 : form_.ui_->QuivExitIconBar)->setVisible(visible);
}

void MainFormOptionTargets::SetIconBarEntriesVisible(Bar bar, const QList<int>& entries, bool visible) {
  TQuivIconBarControl* control =
      bar == Bar::Main ? form_.ui_->QuivIconBarControl1 : form_.ui_->QuivExitIconBar;
  std::vector<QuivIcon>& icons = control->GetQuivIconList();
  for (int entry : entries) {
    if (entry >= 0 && entry < int(icons.size())) icons[size_t(entry)].Visible = visible;
  }
  control->CalcBarSize();
}

void MainFormOptionTargets::SetListFlag(ListFlag flag, bool on) {
  TQuivLibraryControl* library = form_.ui_->QuivLibraryControl;
  TQuivSongControl* songs = form_.ui_->QuivSongControl;
  TMyQueue* queue = form_.ui_->Queue;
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

void MainFormOptionTargets::ClearLibrarySelection() { form_.Library().Tree().SetSelection(-1, -1); }

void MainFormOptionTargets::SetQueueCreditMode(bool on, const QString& countText) {
  TMyQueue* queue = form_.ui_->Queue;
  queue->CreditMode = on;
  queue->CountText = countText;
  queue->update();
}

void MainFormOptionTargets::SetPositionSliderVisible(bool visible) {
  form_.ui_->songPositionSlider->setVisible(visible);
}

void MainFormOptionTargets::SetSearchPlayNowVisible(bool visible) {
  GetFactory()->GetSongSearchForm()->SetPlayNowVisible(visible);
}

void MainFormOptionTargets::SetDragZone(bool on) {
  // Navy shows the operator where to grab the window.
  QPalette palette = form_.palette();
  palette.setColor(QPalette::Window, on ? QColor(0, 0, 128) : QColor(Qt::black));
  form_.setPalette(palette);
  if (auto* label = form_.findChild<QLabel*>(QStringLiteral("dragLabel"))) label->setVisible(on);
}

void MainFormOptionTargets::RebuildLibrary() {
  EmptyLibrary();
  form_.Library().FindSongs(QStringLiteral("All"));
}

void MainFormOptionTargets::ReloadSkin() { form_.LoadSkin(form_.skinName); }

void MainFormOptionTargets::LoadSkin(const QString& fileName) { form_.LoadSkin(fileName); }

bool MainFormOptionTargets::SpectrumBusy() const { return form_.SpectrumBusy(); }

void MainFormOptionTargets::SetSpectrumBusy(bool busy) { form_.SetSpectrumBusy(busy); }

void MainFormOptionTargets::ExportLibrary(bool refreshPlaylistManager) {
  MainLibrary& library = form_.Library();
  LibraryExport::ExportLibrary(library.Target(), library.State());
  if (refreshPlaylistManager && !ApplicationClosing) form_.PlaylistManager()->RefreshChangedLibrary();
}

void MainFormOptionTargets::EmptyLibrary() {
  form_.PlaylistManager()->StopAndWaitForPlaylistThread();
  form_.CleanUpSongs(-1, false);
}

void MainFormOptionTargets::ImportLibrary(int sortMode) {
  // The tick that sees the import done sorts the library and ends the update.
  form_.libraryControl()->BeginUpdate();
  form_.Library().ImportNow(sortMode);
}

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
  if (monitor >= 0 && monitor < screens.size()) window->setGeometry(screens[monitor]->geometry());
  window->show();
}

void MainFormOptionTargets::CloseSpectrumWindow() { GetFactory()->GetSpectrumForm()->close(); }

void MainFormOptionTargets::SetSecondaryMonitorRes() { form_.SetSecondaryMonitorRes(); }

void MainFormOptionTargets::RestoreSecondaryMonitorRes() { form_.RestoreSecondaryMonitorRes(); }

QRect MainFormOptionTargets::SecondaryMonitorRect() const {
  return form_.SecondaryMonitorGeometry().value_or(QRect());
}

void MainFormOptionTargets::PlaceCoverPlayingWindow(const QRect& bounds) {
  WindowParking::Place(GetFactory()->GetCoverPlayingForm(), bounds);
}

void MainFormOptionTargets::ParkCoverPlayingWindow() {
  WindowParking::Park(GetFactory()->GetCoverPlayingForm());
}

void MainFormOptionTargets::ParkCoverWindows() {
  WindowParking::Park(GetFactory()->GetCoverForm());
  WindowParking::Park(GetFactory()->GetCoverPlayingForm());
}

void MainFormOptionTargets::ShowInformationBalloon(const QString& title, const QString& text, QWidget* anchor,
                                                   int durationMs) {
  TBalloonHint* balloon = form_.HintBalloon();
  if (!balloon) return;
  balloon->SetDuration(durationMs);
  balloon->ShowTextHintBalloon(TBalloonHint::Kind::Information, title, text, 300, 50, 50, anchor,
                               TBalloonHint::Arrow::TopRight);
}

std::optional<QString> MainFormOptionTargets::AskNewPassword() { return GetFactory()->GetPasswordForm()->Ask(); }

void MainFormOptionTargets::DisableSecondTimer() { form_.DisableSecondTimer(); }

void MainFormOptionTargets::EnableSecondTimer() { form_.EnableSecondTimer(); }

bool MainFormOptionTargets::ChooseRandomPlaylist() {
  return GetFactory()->GetPlaylistManagerForm()->ChooseRandomPlaylist();
}

QList<QWidget*> MainFormOptionTargets::SkinButtons() const {
  QList<QWidget*> buttons;
  for (TQuivButton* button : form_.skinButtons) buttons << button;
  return buttons;
}

void MainFormOptionTargets::SetVisualisation(int index) { form_.SetVisualisation(index); }
