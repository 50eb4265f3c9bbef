// The main window's doors to the play commands: its actions, the song-position slider, the
// queue's strokes, the video player's events and the song list's pre-listen.

#include <QAction>
#include <QSlider>

#include "controls/StrokeGestureInput.h"
#include "controls/TQuivSongControl.h"
#include "mainwindow/MainFormParts.h"
#include "mainwindow/TMainForm.h"
#include "platform/video/MediaPlayerControl.h"
#include "playback/PlayControl.h"
#include "playback/PlayLoop.h"
#include "playback/Player.h"
#include "playback/TMyQueue.h"
#include "ui_TMainForm.h"

void TMainForm::ConnectPlayControl() {
  PlayLoop& loop = parts_->player->Loop();
  PlayControl& control = parts_->player->Control();
  connect(ui_->NextAction, &QAction::triggered, this, [&loop] { loop.nextButtonClick(); });
  connect(ui_->PauseAction, &QAction::triggered, this, [&loop] { loop.pauseButtonClick(); });
  connect(ui_->ClearAction, &QAction::triggered, this, [&control] { control.clearButtonClick(); });
  connect(ui_->ClearStopAction, &QAction::triggered, this, [&control] { control.stopButtonClick(); });
  connect(ui_->songPositionSlider, &QSlider::sliderPressed, this,
          [&control] { control.songPositionSliderMouseDown(); });
  connect(ui_->songPositionSlider, &QSlider::sliderReleased, this,
          [&control] { control.songPositionSliderMouseUp(); });
  connect(ui_->WMP, &MediaPlayerControl::OnOpenStateChange, this,
          [&control](int state) { control.WMPOpenStateChange(state); });
  connect(ui_->WMP, &MediaPlayerControl::OnPlayStateChange, this,
          [&control](int state) { control.WMPPlayStateChange(state); });
  auto* strokes = new StrokeGestureInput(ui_->Queue);
  connect(strokes, &StrokeGestureInput::OnGesture, this, [&control](int id) { control.QueueGesture(id); });
  ui_->QuivSongControl->SetSongPreview(&control);
}

void TMainForm::nextButtonClick() { parts_->player->Loop().nextButtonClick(); }
void TMainForm::pauseButtonClick() { parts_->player->Loop().pauseButtonClick(); }
void TMainForm::clearButtonClick() { parts_->player->Control().clearButtonClick(); }
void TMainForm::volUpBtnClick() { parts_->player->Control().volUpBtnClick(); }
void TMainForm::volDownBtnClick() { parts_->player->Control().volDownBtnClick(); }
void TMainForm::RandomSelect10ActionExecute() { parts_->player->Chooser().RandomSelect10ActionExecute(); }
