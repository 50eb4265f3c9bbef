#include "mainwindow/MainFormPlayerWindow.h"

#include <QAction>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QSlider>
#include <QTimer>
#include <algorithm>
#include <climits>

#include "controls/TQuivButton.h"
#include "controls/TQuivLibraryControl.h"
#include "controls/TQuivSongControl.h"
#include "core/OptionCaptions.h"
#include "core/OptionFlags.h"
#include "core/ShowMessageDialog.h"
#include "core/TQuivFactory.h"
#include "library/TCoverHandler.h"
#include "mainwindow/MainFormConstants.h"
#include "mainwindow/SpectrumClock.h"
#include "mainwindow/TCoverForm.h"
#include "mainwindow/TCoverPlayingForm.h"
#include "mainwindow/TMainForm.h"
#include "mainwindow/TSpectrumForm.h"
#include "mainwindow/WindowParking.h"
#include "mainwindow/input/IdleState.h"
#include "platform/log/Log.h"
#include "platform/video/MediaPlayerControl.h"
#include "platform/video/VideoPlayer.h"
#include "playback/Player.h"
#include "playback/TAudioHandler.h"
#include "playback/TMyQueue.h"
#include "playback/karaoke/TKaraokeForm.h"
#include "settings/OptionEffects.h"

namespace {

int sliderValue(qint64 bytes) { return int(std::clamp<qint64>(bytes, INT_MIN, INT_MAX)); }

}  // namespace

MainFormPlayerWindow::MainFormPlayerWindow(TMainForm& form, const Widgets& widgets, SpectrumClock& spectrum)
    : form_(form),
      widgets_(widgets),
      spectrum_(spectrum),
      radioPanel_(widgets.radioPanel, widgets.radioTree, form.RadioStations(), form.Passwords(), *this) {}

// --- Texts ----------------------------------------------------------------------------------------

void MainFormPlayerWindow::SetInfo(const QString& text) { form_.SetInfo(text); }

void MainFormPlayerWindow::ShowQueueHint(const QString& title, const QString& text, const QString& image,
                                         qint64 ms) {
  form_.ShowQueueHint(title, text, image, ms);
}

void MainFormPlayerWindow::ShowMessage(const QString& text, const QString& caption, int flags) {
  ShowMessageDialog(text, caption, flags);
}

void MainFormPlayerWindow::SetPauseCaption(const QString& caption) { widgets_.pauseAction.setText(caption); }

// --- The song-position slider -----------------------------------------------------------------------

qint64 MainFormPlayerWindow::SliderPosition() { return widgets_.songPosition.value(); }

void MainFormPlayerWindow::SetSliderPosition(qint64 position) {
  widgets_.songPosition.setValue(sliderValue(position));
}

void MainFormPlayerWindow::SetSliderMaximum(qint64 maximum) {
  widgets_.songPosition.setMaximum(sliderValue(maximum));
}

// --- Video ------------------------------------------------------------------------------------------

void MainFormPlayerWindow::ShowVideoPanel() { widgets_.videoPanel.show(); }

void MainFormPlayerWindow::HideVideoPanel() { widgets_.videoPanel.hide(); }

// The skin's full-screen button shows exactly while a video plays in this
// window (a video on the second monitor is full screen already).
void MainFormPlayerWindow::UpdateFullScreenVideoButton() {
  TQuivButton* button = form_.fullScreenVideoButton;
  if (!button) return;
  button->setVisible(form_.Player().Start().IsPlayingVideo() &&
                     !OptionFlags::isPropertyOn(OptionCaption::kShowFullScreenVideoOnSecondaryMonitor));
}

// A video on the second monitor: its window shows the player instead of the spectrum, and the
// cover windows that would sit on that monitor make room.
bool MainFormPlayerWindow::PlayVideoOnSecondMonitor(const QString& path, int volume, bool showControls) {
  TSpectrumForm* form = GetFactory()->GetSpectrumForm();
  if (form->isHidden()) {
    form->show();
    form_.CheckLibraryFocus();
  }
  form->ShowSpectrumPanel(false);
  MakeRoomOnSecondMonitor();

  MediaPlayerControl* player = form->Player();
  if (!player) {
    Log::error(QStringLiteral("Secondary video: the second-monitor window has no player for <") + path +
               QStringLiteral(">"));
    return false;
  }
  player->settings().setVolume(volume);
  if (auto* video = dynamic_cast<VideoPlayer*>(player))
    video->setAudioDevice(form_.Player().Engine().GetPlaybackDevice());
  player->setURL(path);
  if (player->isHidden()) {
    player->show();
    player->setStretchToFit(true);
  }
  player->setUiMode(showControls ? QStringLiteral("full") : QStringLiteral("none"));
  player->setEnableContextMenu(showControls);
  return player->openState() == MediaPlayerControl::kMediaOpen;
}

void MainFormPlayerWindow::SecondMonitorToSpectrum() {
  TSpectrumForm* form = GetFactory()->GetSpectrumForm();
  if (MediaPlayerControl* player = form->Player()) player->hide();
  form->ShowSpectrumPanel(true);
  // The bars rest while nothing sounds: the song's first frames follow at once.
  spectrum_.Wake();
}

MediaPlayerControl* MainFormPlayerWindow::SecondMonitorPlayer() { return GetFactory()->GetSpectrumForm()->Player(); }

void MainFormPlayerWindow::SetSecondMonitorVolume(int volume) {
  if (MediaPlayerControl* second = GetFactory()->GetSpectrumForm()->Player())
    second->settings().setVolume(volume);
}

// --- Karaoke, covers and lists --------------------------------------------------------------------

// The covers that would sit on the second monitor make room for a video or the karaoke there: the
// browse cover is parked, and the now-playing cover stays on that monitor only while the main
// window shows and its option asks for it there.
void MainFormPlayerWindow::MakeRoomOnSecondMonitor() {
  TQuivFactory& factory = *GetFactory();
  if (OptionFlags::isPropertyOnAndEnabled(OptionCaption::kShowCoverImagesOnSecondaryMonitor))
    WindowParking::Park(factory.GetCoverForm());
  const std::optional<QRect> monitor = form_.SecondaryMonitorGeometry();
  if (monitor && form_.isVisible() &&
      OptionFlags::isPropertyOnAndEnabled(OptionCaption::kShowPlayingCoverOnSecondaryMonitor))
    WindowParking::Place(factory.GetCoverPlayingForm(), OptionEffects::CoverPlayingRect(*monitor));
  else
    WindowParking::Park(factory.GetCoverPlayingForm());
}

// The karaoke window covers the main window's monitor, or the second one when the option says so.
// Graphics that cannot be read leave the window's cleared screen up while the song plays.
void MainFormPlayerWindow::ShowKaraokeWindow(const TSongPtr& song) {
  TKaraokeForm* karaoke = GetFactory()->GetKaraokeForm();
  if (!karaoke->OpenCdgFile(song->GetCdgFile()))
    Log::error(QStringLiteral("Karaoke: unable to open the graphics: ") + karaoke->OpenError());
  std::optional<QRect> monitor = form_.SecondaryMonitorGeometry();
  if (OptionFlags::isPropertyOnAndEnabled(OptionCaption::kShowKaraokeWindowOnSecondaryMonitor) && monitor) {
    MakeRoomOnSecondMonitor();
  } else {
    if (!form_.screen()) return;
    monitor = form_.screen()->geometry();
  }
  const QRect area = *monitor;
  karaoke->InitCdgScreen(area.width(), area.height() - 20);
  WindowParking::Place(karaoke, area);
  // Over the cover windows that stay on top of the main window too: they would hide its buttons.
  karaoke->raise();
}

// A parked window has no graphics open: the idle tick passes here every second for nothing.
void MainFormPlayerWindow::ParkKaraoke() {
  TKaraokeForm* karaoke = GetFactory()->GetKaraokeForm();
  if (WindowParking::IsParked(karaoke)) return;
  karaoke->CloseCdgFile();
  WindowParking::Park(karaoke);
}

void MainFormPlayerWindow::ShowKaraokePaused(bool paused) { GetFactory()->GetKaraokeForm()->ShowPaused(paused); }

void MainFormPlayerWindow::ParkCoverWindow() { WindowParking::Park(GetFactory()->GetCoverPlayingForm()); }

void MainFormPlayerWindow::DisplayCover(const TSongPtr& song, int mode) { form_.DisplayCover(song, mode); }

void MainFormPlayerWindow::RefreshSongList() { form_.songControl()->Repaint(); }

// A song leaving the queue frees what the queue had cached of it: its row cover and its hint's.
void MainFormPlayerWindow::DropQueueCovers(const TSongPtr& song) {
  TMyQueue* queue = form_.queue();
  TCoverHandler* covers = GetFactory()->GetCoverHandler();
  covers->Lock();
  covers->RemoveCover(song, queue->GetCoverSize());
  covers->RemoveCover(song, queue->RowCoverSize());
  covers->RemoveCover(song, queue->SongHintCoverSize());
  covers->Unlock();
}

// --- The radio panel ----------------------------------------------------------------------------------

bool MainFormPlayerWindow::RadioPanelVisible() { return widgets_.radioPanel.isVisible(); }

// --- The song list, as the queue commands see it ----------------------------------------------------

PlayerWindow::ListKind MainFormPlayerWindow::LastActiveList() {
  const QWidget* last = form_.LastActiveControl();
  if (last == form_.songControl()) return ListKind::SongList;
  if (last == form_.libraryControl()) return ListKind::LibraryBrowser;
  return ListKind::Other;
}

TSongPtr MainFormPlayerWindow::SelectedListSong() { return form_.songControl()->GetSelectedSong(); }

QList<TSongPtr> MainFormPlayerWindow::ShownListSongs() {
  const std::unique_ptr<QList<TSongPtr>> songs = form_.songControl()->GetSongsAsList();
  return songs ? *songs : QList<TSongPtr>();
}

void MainFormPlayerWindow::PickSelectedListSong() { form_.songControl()->SelectSong(); }

// --- The credit keys -------------------------------------------------------------------------------

void MainFormPlayerWindow::ShowCreditMessage(const QString& text, int seconds) {
  form_.ShowOverlayMessage(text, seconds);
}

// --- The window's tick ------------------------------------------------------------------------------

bool MainFormPlayerWindow::SecondTimerEnabled() { return form_.secondTimer()->isActive(); }

void MainFormPlayerWindow::DisableSecondTimer() { form_.DisableSecondTimer(); }

void MainFormPlayerWindow::EnableSecondTimer() { form_.EnableSecondTimer(); }

void MainFormPlayerWindow::RunSecondTick() { form_.secondTimerTimer(); }

void MainFormPlayerWindow::ProcessEvents() { QCoreApplication::processEvents(); }

void MainFormPlayerWindow::ResetIdleTime() { form_.Idle().screensaverTicks = 0; }
