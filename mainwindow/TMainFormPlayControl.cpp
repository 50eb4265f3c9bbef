// The main window's side of the play control commands: their hooks into the engine, the queue,
// the players and the settings model, and the doors that reach them (actions, the song-position
// slider, the queue's strokes, the video player's events and the song list's pre-listen).

#include <QAction>
#include <QSlider>

#include "controls/StrokeGestureInput.h"
#include "controls/TQuivSongControl.h"
#include "core/TQuivFactory.h"
#include "mainwindow/TMainForm.h"
#include "mainwindow/TSpectrumForm.h"
#include "platform/log/Log.h"
#include "platform/video/MediaPlayerControl.h"
#include "playback/AudioValues.h"
#include "playback/PlayControl.h"
#include "playback/PlayLoop.h"
#include "playback/SongStart.h"
#include "playback/TAudioHandler.h"
#include "playback/TMyQueue.h"
#include "settings/TSettingsForm.h"
#include "ui_TMainForm.h"

void TMainForm::SetupPlayControl() {
  TAudioHandler* engine = GetFactory()->GetAudioHandler();
  AudioValues* values = GetFactory()->GetSettingsForm()->audioValues();
  TMyQueue* queue = ui_->Queue;

  PlayControl::Hooks hooks;
  hooks.secondTimerEnabled = [this] { return secondTimer_->isActive(); };
  hooks.clearQueue = [queue] { queue->ClearQueue(); };
  hooks.lengthBytes = [engine] { return qint64(engine->GetLengthBytes()); };
  hooks.setPositionBytes = [engine](qint64 bytes) { engine->SetPositionBytes(bytes); };
  hooks.setStreamVolume = [engine](int volume) { engine->SetEQParam(EqualizerIndex::kStreamVolume, volume); };
  hooks.previewSong = [engine](const QString& path, const TEqualizerValues& eq) {
    engine->PreviewSong(path, eq);
  };
  hooks.freePreview = [engine] { engine->FreePreview(); };
  hooks.equalizerValues = [values](bool randomSong) { return values->GetEqualizerValues(randomSong); };
  hooks.setPlayerVolume = [this](int volume) {
    ui_->WMP->settings().setVolume(volume);
    if (MediaPlayerControl* second = GetFactory()->GetSpectrumForm()->Player())
      second->settings().setVolume(volume);
  };
  hooks.mainPlayer = ui_->WMP;
  hooks.sliderPosition = [this] { return qint64(ui_->songPositionSlider->value()); };
  // The settings dialog's playback slider is the model's value until the dialog's audio page
  // binds a slider to it.
  hooks.playbackSliderPosition = [values] { return values->Position(AudioValues::Playback); };
  hooks.movePlaybackSlider = [this, values](int position) {
    if (!values->SetPosition(AudioValues::Playback, position)) return false;
    playControl_->PlaybackSliderChanged(position);
    return true;
  };
  hooks.playPreviousSongClick = [this] { playPreviousSongClick(); };
  hooks.PlayNowClick = [this] { PlayNowClick(); };
  playControl_ = std::make_unique<PlayControl>(songStart_->State(), *playLoop_, std::move(hooks));

  connect(ui_->NextAction, &QAction::triggered, this, [this] { nextButtonClick(); });
  connect(ui_->PauseAction, &QAction::triggered, this, [this] { pauseButtonClick(); });
  connect(ui_->ClearAction, &QAction::triggered, this, [this] { clearButtonClick(); });
  connect(ui_->ClearStopAction, &QAction::triggered, this, [this] { stopButtonClick(); });
  connect(ui_->songPositionSlider, &QSlider::sliderPressed, this, [this] { songPositionSliderMouseDown(); });
  connect(ui_->songPositionSlider, &QSlider::sliderReleased, this, [this] { songPositionSliderMouseUp(); });
  connect(ui_->WMP, &MediaPlayerControl::OnOpenStateChange, this,
          [this](int state) { WMPOpenStateChange(state); });
  connect(ui_->WMP, &MediaPlayerControl::OnPlayStateChange, this,
          [this](int state) { WMPPlayStateChange(state); });
  auto* strokes = new StrokeGestureInput(queue);
  connect(strokes, &StrokeGestureInput::OnGesture, this, [this](int id) { QueueGesture(id); });
  ui_->QuivSongControl->SetSongPreview(playControl_.get());
}

PlayControl& TMainForm::Control() { return *playControl_; }

void TMainForm::clearButtonClick() { playControl_->clearButtonClick(); }
void TMainForm::stopButtonClick() { playControl_->stopButtonClick(); }
void TMainForm::SetPlaybackVolume(double volume) { playControl_->SetPlaybackVolume(volume); }
int TMainForm::GetPlaybackVolume() { return songStart_->GetPlaybackVolume(); }
void TMainForm::songPositionSliderMouseDown() { playControl_->songPositionSliderMouseDown(); }
void TMainForm::songPositionSliderMouseUp() { playControl_->songPositionSliderMouseUp(); }
void TMainForm::IncrementSongPositionClick() { playControl_->IncrementSongPositionClick(); }
void TMainForm::DecrementSongPositionClick() { playControl_->DecrementSongPositionClick(); }
void TMainForm::volUpBtnClick() { playControl_->volUpBtnClick(); }
void TMainForm::volDownBtnClick() { playControl_->volDownBtnClick(); }
bool TMainForm::QueueGesture(int gestureId) { return playControl_->QueueGesture(gestureId); }
void TMainForm::WMPOpenStateChange(int newState) { playControl_->WMPOpenStateChange(newState); }
void TMainForm::WMPPlayStateChange(int newState) { playControl_->WMPPlayStateChange(newState); }
void TMainForm::StartSongPreview(const TSongPtr& song) { playControl_->StartSongPreview(song); }
void TMainForm::StopSongPreview() { playControl_->StopSongPreview(); }

// The queue commands arrive with the credit keys; until then the gestures reach them here.
void TMainForm::playPreviousSongClick() {
  Log::message(QStringLiteral("playPreviousSongClick: not available"));
}
void TMainForm::PlayNowClick() { Log::message(QStringLiteral("PlayNowClick: not available")); }
