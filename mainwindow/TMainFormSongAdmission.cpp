// The main window's door to the song admission: the song list's picks.

#include "controls/TQuivSongControl.h"
#include "mainwindow/MainFormAssembly.h"
#include "mainwindow/MainFormParts.h"
#include "mainwindow/TMainForm.h"
#include "mainwindow/covers/CoverDisplay.h"
#include "platform/log/Log.h"
#include "playback/Player.h"
#include "playback/SongAdmission.h"
#include "ui_TMainForm.h"

void MainFormAssembly::ConnectSongAdmission() {
  QObject::connect(ui_->QuivSongControl, &TQuivSongControl::OnItemSelected, window_,
                   [this](TQuivSongControl* sender, const TSongPtr& song, bool byMouse) {
                     parts_->player->Admission().QuivSongControlItemSelected(sender, song, byMouse);
                   });
  // New songs in the list, or another row chosen in it: the chosen song's cover shows.
  QObject::connect(ui_->QuivSongControl, &TQuivSongControl::OnItemChanged, window_,
                   &TMainForm::QuivSongControlItemChanged);
  QObject::connect(ui_->QuivSongControl, &TQuivListControl::OnSubItemSelected, window_,
                   &TMainForm::QuivSongControlItemChanged);
}

void TMainForm::QuivSongControlItemChanged() {
  Log::MethodScope scope(QStringLiteral("QuivSongControlItemChanged"));
  const TSongPtr song = ui_->QuivSongControl->GetSelectedSong();
  if (song) DisplayCover(song, 0);
}

void TMainForm::DisplayCover(const TSongPtr& song, int which) {
  parts_->coverDisplay->DisplayCover(song,
                                     which == 1 ? CoverWindowKind::NowPlaying : CoverWindowKind::Browse);
}
