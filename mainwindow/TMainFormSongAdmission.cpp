// The main window's door to the song admission: the song list's picks.

#include "controls/TQuivSongControl.h"
#include "mainwindow/TMainForm.h"
#include "playback/Player.h"
#include "playback/SongAdmission.h"
#include "ui_TMainForm.h"

void TMainForm::ConnectSongAdmission() {
  connect(ui_->QuivSongControl, &TQuivSongControl::OnItemSelected, this,
          [this](TQuivSongControl* sender, const TSongPtr& song, bool byMouse) {
            player_->Admission().QuivSongControlItemSelected(sender, song, byMouse);
          });
}
