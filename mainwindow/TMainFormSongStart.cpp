// The main window's side of the song start and the play queue: the song start's hooks into the
// window's controls, and the queue's seams to the current song and the peak scanner.

#include <QGuiApplication>
#include <QScreen>
#include <QSlider>
#include <climits>

#include "controls/TQuivSongControl.h"
#include "core/OptionCaptions.h"
#include "core/OptionFlags.h"
#include "core/ShowMessageDialog.h"
#include "core/TQuivFactory.h"
#include "core/Translator.h"
#include "core/VideoLength.h"
#include "mainwindow/InfoTitle.h"
#include "mainwindow/MainFormConstants.h"
#include "mainwindow/TCoverForm.h"
#include "mainwindow/TCoverPlayingForm.h"
#include "mainwindow/TMainForm.h"
#include "mainwindow/TSpectrumForm.h"
#include "platform/log/Log.h"
#include "platform/video/VideoPlayer.h"
#include "playback/AudioValues.h"
#include "playback/SongStart.h"
#include "playback/TAudioHandler.h"
#include "playback/TKaraokeForm.h"
#include "playback/TMyQueue.h"
#include "settings/TSettingsForm.h"
#include "ui_TMainForm.h"

void TMainForm::SetupSongStart() {
  TAudioHandler* engine = GetFactory()->GetAudioHandler();
  const AudioValues* values = GetFactory()->GetSettingsForm()->audioValues();
  SongStart::Hooks hooks;
  hooks.setInfo = [this](const QString& text) { SetInfo(text); };
  hooks.translate = [](const QString& text) { return Translate(text); };
  hooks.refreshSongList = [this] { ui_->QuivSongControl->Repaint(); };
  hooks.prepareMainPlayer = [this, engine] {
    static_cast<VideoPlayer*>(ui_->WMP)->setAudioDevice(engine->GetPlaybackDevice());
  };
  hooks.showVideoPanel = [this] { ui_->VideoPanel->show(); };
  hooks.setPauseCaption = [this](const QString& caption) { ui_->PauseAction->setText(caption); };
  hooks.setSliderPosition = [this](qint64 position) {
    ui_->songPositionSlider->setValue(int(std::min<qint64>(position, INT_MAX)));
  };
  hooks.setSliderMaximum = [this](qint64 maximum) {
    ui_->songPositionSlider->setMaximum(int(std::min<qint64>(maximum, INT_MAX)));
  };
  hooks.showMessage = [](const QString& text, const QString& caption, int flags) {
    ShowMessageDialog(text, caption, flags);
  };
  hooks.showHint = [this](const QString& title, const QString& text, const QString& image, qint64 ms) {
    ShowQueueHint(title, text, image, ms);
  };
  hooks.videoLength = [](const QString& path) { return GetVideoLength(path); };
  hooks.stopRadio = [engine] { engine->StopRadio(); };
  hooks.playVideoOnSecondMonitor = [this](const QString& path, int volume, bool showControls) {
    return PlayVideoOnSecondMonitor(path, volume, showControls);
  };
  hooks.secondMonitorToSpectrum = [] {
    TSpectrumForm* form = GetFactory()->GetSpectrumForm();
    if (MediaPlayerControl* player = form->Player()) player->hide();
    form->ShowSpectrumPanel(true);
  };
  hooks.playKaraoke = [this, engine](const TSongPtr& song, const TEqualizerValues& eq, int fadeMs) {
    ShowKaraokeWindow(song);
    return engine->PlayKaraokeSong(song->GetFileName(), eq, fadeMs);
  };
  songStart_ =
      std::make_unique<SongStart>(usageList, durationList, engine, values, ui_->WMP, std::move(hooks));

  // The engine reads the dialog's switches and the current song through the window.
  AudioEngineHost host;
  host.isEqualizerOn = [values] { return values->IsEqualizerOn(); };
  host.isNormalizerOn = [values] { return values->IsNormalizerOn(); };
  host.currentSong = [this] { return songStart_->CurrentSong(); };
  host.showHint = [this](const QString& title, const QString& text) {
    ShowQueueHint(title, text, QStringLiteral("0"), TAudioHandler::kHintMs);
  };
  host.translate = [](const QString& text) { return Translate(text); };
  engine->SetHost(std::move(host));

  QueueHooks queueHooks;
  queueHooks.songLock = &songStart_->SongLock();
  queueHooks.currentSong = [this] { return songStart_->CurrentSong(); };
  queueHooks.forgetCurrentSong = [this] { songStart_->ResetCurrentSong(); };
  queueHooks.secondsLeft = [] { return SecondsLeft; };
  ui_->Queue->SetHooks(std::move(queueHooks));
  ui_->Queue->SetPeakScanSources({[this] { return mainWindowExists_.load(); }, engine, values});
  ui_->Queue->UsageList = &usageList;
}

// The karaoke window covers the main window's monitor, or the second one when the option says so.
void TMainForm::ShowKaraokeWindow(const TSongPtr& song) {
  TKaraokeForm* karaoke = GetFactory()->GetKaraokeForm();
  if (!karaoke->OpenCdgFile(song->GetCdgFile()))
    Log::error(QStringLiteral("Karaoke: unable to open <") + song->GetCdgFile() + QStringLiteral(">"));
  const QList<QScreen*> screens = QGuiApplication::screens();
  QScreen* monitor = screen();
  if (OptionFlags::isPropertyOn(OptionCaption::kShowKaraokeWindowOnSecondaryMonitor) &&
      OptionFlags::isPropertyEnabled(OptionCaption::kShowKaraokeWindowOnSecondaryMonitor) &&
      secondaryMonitor >= 0 && secondaryMonitor < screens.size())
    monitor = screens.at(secondaryMonitor);
  if (!monitor) return;
  const QRect area = monitor->geometry();
  karaoke->InitCdgScreen(area.width(), area.height() - 20);
  karaoke->setGeometry(area);
  if (karaoke->isHidden()) karaoke->show();
}

// A video on the second monitor: its window shows the player instead of the spectrum, and the
// cover windows that would sit on that monitor make room.
bool TMainForm::PlayVideoOnSecondMonitor(const QString& path, int volume, bool showControls) {
  TSpectrumForm* form = GetFactory()->GetSpectrumForm();
  if (form->isHidden()) {
    form->show();
    CheckLibraryFocus();
  }
  form->ShowSpectrumPanel(false);
  auto onAndEnabled = [](const QString& key) {
    return OptionFlags::isPropertyOn(key) && OptionFlags::isPropertyEnabled(key);
  };
  if (onAndEnabled(OptionCaption::kShowCoverImagesOnSecondaryMonitor)) {
    QWidget* cover = GetFactory()->GetCoverForm();
    cover->move(kParkedLeft, cover->y());
  }
  // The playing cover's saved place arrives with the cover windows; until then it is parked.
  QWidget* playingCover = GetFactory()->GetCoverPlayingForm();
  playingCover->move(kParkedLeft, playingCover->y());

  MediaPlayerControl* player = form->Player();
  if (!player) {
    Log::error(QStringLiteral("Secondary video: the second-monitor window has no player for <") + path +
               QStringLiteral(">"));
    return false;
  }
  player->settings().setVolume(volume);
  if (auto* video = dynamic_cast<VideoPlayer*>(player))
    video->setAudioDevice(GetFactory()->GetAudioHandler()->GetPlaybackDevice());
  player->setURL(path);
  if (player->isHidden()) {
    player->show();
    player->setStretchToFit(true);
  }
  player->setUiMode(showControls ? QStringLiteral("full") : QStringLiteral("none"));
  player->setEnableContextMenu(showControls);
  return player->openState() == MediaPlayerControl::kMediaOpen;
}

// The master queue runs its peak scanner from the first showing to the clean-up.
void TMainForm::StartQueue() { ui_->Queue->SetMasterQueue(true); }

void TMainForm::StopQueue() {
  mainWindowExists_ = false;
  ui_->Queue->SetMasterQueue(false);
  ui_->Queue->UsageList = nullptr;
}

SongStart& TMainForm::Playing() { return *songStart_; }

void TMainForm::SetInfo(const QString& text) {
  infoText = text;
  try {
    setWindowTitle(InfoTitle(text));
  } catch (const std::exception& error) {
    Log::error(QStringLiteral("Error setting info <") + text + QStringLiteral("> ") +
               QString::fromUtf8(error.what()));
  }
}
