// The main window's doors to the play commands: its actions, the song-position slider, the
// queue's strokes, the video player's events and the song list's pre-listen.

#include <QAction>
#include <QSlider>

#include "controls/StrokeGestureInput.h"
#include "controls/TQuivSongControl.h"
#include "mainwindow/MainFormAssembly.h"
#include "mainwindow/MainFormParts.h"
#include "mainwindow/TMainForm.h"
#include "platform/video/MediaPlayerControl.h"
#include "playback/PlayControl.h"
#include "playback/PlayLoop.h"
#include "playback/Player.h"
#include "playback/TMyQueue.h"
#include "ui_TMainForm.h"

// Routes the main window's input to the player: signals from actions, the slider, the video
// control and queue strokes go to the play loop or the play control, and the window's own click
// methods forward to the same objects. Nothing is decided here; state codes and gesture ids are
// passed on unchanged. The handlers hold references to the loop and the control, so the player
// must exist before the connecting and outlast the connections, which end with the window.
void MainFormAssembly::ConnectPlayControl() {
  PlayLoop& loop = parts_->player->Loop();
  PlayControl& control = parts_->player->Control();
  QObject::connect(ui_->NextAction, &QAction::triggered, window_, [&loop] { loop.nextButtonClick(); });
  QObject::connect(ui_->PauseAction, &QAction::triggered, window_, [&loop] { loop.pauseButtonClick(); });
  QObject::connect(ui_->ClearAction, &QAction::triggered, window_,
                   [&control] { control.clearButtonClick(); });
  QObject::connect(ui_->ClearStopAction, &QAction::triggered, window_,
                   [&control] { control.stopButtonClick(); });
  QObject::connect(ui_->songPositionSlider, &QSlider::sliderPressed, window_,
                   [&control] { control.songPositionSliderMouseDown(); });
  QObject::connect(ui_->songPositionSlider, &QSlider::sliderReleased, window_,
                   [&control] { control.songPositionSliderMouseUp(); });
  QObject::connect(ui_->WMP, &MediaPlayerControl::OnOpenStateChange, window_,
                   [&control](int state) { control.WMPOpenStateChange(state); });
  QObject::connect(ui_->WMP, &MediaPlayerControl::OnPlayStateChange, window_,
                   [&control](int state) { control.WMPPlayStateChange(state); });
  auto* strokes = new StrokeGestureInput(ui_->Queue);
  QObject::connect(strokes, &StrokeGestureInput::OnGesture, window_,
                   [&control](int id) { control.QueueGesture(id); });
  // The song list gets the address of the control itself, so the control must outlive the list's
  // use of it.
  ui_->QuivSongControl->SetSongPreview(&control);
}

// Calls the same method as NextAction, so both ways of skipping a song behave alike. The pause and
// clear methods below match their actions in the same way.
void TMainForm::nextButtonClick() { parts_->player->Loop().nextButtonClick(); }
void TMainForm::pauseButtonClick() { parts_->player->Loop().pauseButtonClick(); }
void TMainForm::clearButtonClick() { parts_->player->Control().clearButtonClick(); }
void TMainForm::volUpBtnClick() { parts_->player->Control().volUpBtnClick(); }
void TMainForm::volDownBtnClick() { parts_->player->Control().volDownBtnClick(); }
void TMainForm::RandomSelect10ActionExecute() { parts_->player->Chooser().RandomSelect10ActionExecute(); }
