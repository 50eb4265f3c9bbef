// The main window's side of the play loop: the loop's hooks into the engine, the queue, the
// players and the window's controls, and the tick steps and play commands it forwards.

#include <QFile>
#include <QSlider>
#include <climits>

#include "core/LibraryScanMode.h"
#include "core/OptionCaptions.h"
#include "core/OptionFlags.h"
#include "core/ProcessValues.h"
#include "core/TQuivFactory.h"
#include "core/Translator.h"
#include "mainwindow/MainFormConstants.h"
#include "mainwindow/MainLibrary.h"
#include "mainwindow/TMainForm.h"
#include "mainwindow/TScreenSaverForm.h"
#include "mainwindow/TSpectrumForm.h"
#include "platform/video/MediaPlayerControl.h"
#include "playback/AudioValues.h"
#include "playback/PlayLoop.h"
#include "playback/QueueHint.h"
#include "playback/SongStart.h"
#include "playback/TAudioHandler.h"
#include "playback/TKaraokeForm.h"
#include "playback/TMyQueue.h"
#include "settings/TSettingsForm.h"
#include "ui_TMainForm.h"

namespace {

bool stoppedState(int state) {
  return state == MediaPlayerControl::kUndefined || state == MediaPlayerControl::kStopped ||
         state == MediaPlayerControl::kReady;
}

}  // namespace

void TMainForm::SetupPlayLoop() {
  TAudioHandler* engine = GetFactory()->GetAudioHandler();
  const AudioValues* values = GetFactory()->GetSettingsForm()->audioValues();
  TMyQueue* queue = ui_->Queue;
  SongStart& start = *songStart_;
  // The second monitor's player counts as stopped until that window plays videos itself.
  auto videoPlayer = [this]() -> MediaPlayerControl* { return ui_->WMP; };

  PlayLoop::Hooks hooks;
  hooks.currentSong = [&start] { return start.CurrentSong(); };
  hooks.resetCurrentSong = [&start] { start.ResetCurrentSong(); };
  hooks.songLock = &start.SongLock();
  hooks.setRemainingTime = [&start](int seconds) { start.SetRemainingTime(seconds); };
  hooks.timeLeft = [engine] { return engine->GetTimeLeft(); };
  hooks.positionBytes = [engine] { return qint64(engine->GetPositionBytes()); };
  hooks.isPaused = [engine] { return engine->IsPaused(); };
  hooks.fadeOutSong = [engine](int ms) { engine->FadeOutSong(ms); };
  hooks.pauseAudio = [engine] { return engine->PauseAudio(); };
  hooks.resumeAudio = [engine] { return engine->ResumeAudio(); };
  // Radio streams are not played yet.
  hooks.isRadioPlaying = [] { return false; };
  hooks.fadeValue = [values] { return values->GetFadeValue(); };
  hooks.overlapValue = [values] { return values->GetOverlapValue(); };
  hooks.chooseWhenQueueEmpty = [] {
    return OptionFlags::isPropertyOn(OptionCaption::kRandomPlayIfQueueIsEmpty) ||
           OptionFlags::isPropertyOn(OptionCaption::kChooseFromPlaylistIfQueueIsEmpty);
  };
  hooks.lockQueue = [queue] { queue->LockSongs(); };
  hooks.unlockQueue = [queue] { queue->UnlockSongs(); };
  hooks.queueCount = [queue] { return queue->GetQueueCount(); };
  hooks.queuedSong = [queue](int index) { return queue->GetQueuedSong(index); };
  hooks.takeFront = [queue] { return queue->RemoveSongFromQueue(); };
  hooks.queueAtFrontCreditFree = [queue](const TSongPtr& song) {
    queue->AddSongsToQueueDelayed({song}, true, true);
  };
  hooks.handleNormalSong = [&start](const TSongPtr& song) { start.handleNormalSong(song); };
  hooks.handleRandomSong = [this] { handleRandomSong(); };
  hooks.libraryScanMode = [] { return LibraryScanMode.load(); };
  hooks.fileExists = [](const QString& path) { return QFile::exists(path); };
  hooks.showMissingFileInfo = [this](const TSongPtr& song) {
    ShowQueueHint(Translate(QStringLiteral("Error occured!")),
                  Translate(QStringLiteral("Song not found! Path:")) + QLatin1Char(' ') + song->GetFileName(),
                  QStringLiteral("0"), QueueHint::kLastingMs);
  };
  hooks.parkKaraoke = [] {
    TKaraokeForm* karaoke = GetFactory()->GetKaraokeForm();
    if (karaoke->x() != kParkedLeft) karaoke->move(kParkedLeft, karaoke->y());
  };
  hooks.setSliderPosition = [this](qint64 position) {
    ui_->songPositionSlider->setValue(int(std::min<qint64>(position, INT_MAX)));
  };
  hooks.setInfo = [this](const QString& text) { SetInfo(text); };
  hooks.showLastingHint = [this](const QString& title, const QString& text) {
    ShowQueueHint(Translate(title), text, QStringLiteral("0"), QueueHint::kLastingMs);
  };
  hooks.setPauseCaption = [this](const QString& caption) { ui_->PauseAction->setText(caption); };
  hooks.errorMsg = [&start](const QString& message) { start.ErrorMsg(message); };
  hooks.translate = [](const QString& text) { return Translate(text); };
  // Access passwords arrive with the user modes; until then every command is allowed.
  hooks.checkShortcutPassword = [] { return true; };
  hooks.applicationClosing = [] { return ApplicationClosing.load(); };
  hooks.isPlayingVideo = [&start] { return start.IsPlayingVideo(); };
  // The player is deleted during the clean-up, which still pumps events: a missing one is stopped.
  hooks.videoPlayersStopped = [videoPlayer] {
    return !videoPlayer() || stoppedState(videoPlayer()->playState());
  };
  hooks.videoPositionSeconds = [videoPlayer] {
    return videoPlayer() ? videoPlayer()->controls().currentPosition() : 0.0;
  };
  hooks.closeVideo = [this] {
    ui_->VideoPanel->hide();
    if (ui_->WMP) ui_->WMP->controls().stop();
  };
  hooks.stopVideo = [this] {
    if (ui_->WMP && !stoppedState(ui_->WMP->playState())) ui_->WMP->controls().stop();
    ui_->VideoPanel->hide();
  };
  hooks.videoPaused = [videoPlayer] {
    return videoPlayer() && videoPlayer()->playState() == MediaPlayerControl::kPaused;
  };
  hooks.playOrPauseVideo = [videoPlayer](bool play) {
    if (!videoPlayer()) return;
    if (play)
      videoPlayer()->controls().play();
    else
      videoPlayer()->controls().pause();
  };
  hooks.importReady = [this] { return library_->State().Value() == 2; };
  hooks.radioPanelVisible = [this] { return ui_->radioPanel->isVisible(); };
  hooks.updateFullScreenVideoButton = [] {};
  playLoop_ = std::make_unique<PlayLoop>(start.State(), std::move(hooks));
  connect(queue, &TMyQueue::OnQueueChanged, this, &TMainForm::QueueQueueChanged);
}

void TMainForm::QueueQueueChanged(TMyQueue* /*sender*/, const QList<TSongPtr>& songs) {
  if (ApplicationClosing) return;
  BroadcastQueue(songs);
  // A copy: the main queue rebuilds its own list on every change.
  GetFactory()->GetScreenSaverForm()->Queue()->SetSongs(QList<TSongPtr>(songs));
}

void TMainForm::BroadcastQueue(const QList<TSongPtr>& /*songs*/) {}

PlayLoop& TMainForm::Loop() { return *playLoop_; }

bool TMainForm::CheckVideoState() { return playLoop_->CheckVideoState(); }
bool TMainForm::HandleRadioTick() { return playLoop_->HandleRadioTick(); }
void TMainForm::CountdownTick() { playLoop_->CountdownTick(); }
void TMainForm::HandleOverlapCountdown() { playLoop_->HandleOverlapCountdown(); }
void TMainForm::selectNextSongToPlay() { playLoop_->selectNextSongToPlay(); }
void TMainForm::nextButtonClick() { playLoop_->nextButtonClick(); }
void TMainForm::StopCurrentSong() { playLoop_->StopCurrentSong(); }
void TMainForm::pauseButtonClick() { playLoop_->pauseButtonClick(); }
void TMainForm::DoPause() { playLoop_->DoPause(); }
