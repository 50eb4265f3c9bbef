// The main window's side of the song admission: the song list's picks go to it, and its hooks
// reach the current song, the play loop's stop, the settings and the queue's hint bubble.

#include <QFileInfo>

#include "controls/TQuivSongControl.h"
#include "core/TQuivFactory.h"
#include "core/Translator.h"
#include "mainwindow/TMainForm.h"
#include "playback/SongAdmission.h"
#include "playback/SongStart.h"
#include "playback/TMyQueue.h"
#include "settings/TSettingsForm.h"
#include "ui_TMainForm.h"

void TMainForm::SetupSongAdmission() {
  SongStart& start = *songStart_;
  SongAdmission::Hooks hooks;
  hooks.currentSong = [&start] { return start.CurrentSong(); };
  hooks.songLock = &start.SongLock();
  hooks.resetCurrentSong = [&start] { start.ResetCurrentSong(); };
  hooks.stopCurrentSong = [this] { StopCurrentSong(); };
  hooks.stopRadio = [this] { StopRadio(true); };
  hooks.queueSize = [] { return GetFactory()->GetSettingsForm()->QueueSize(); };
  hooks.songDuration = [&start](const TSongPtr& song) { return start.GetSongDuration(song); };
  hooks.showMissingFileInfo = [&start](const TSongPtr& song) { start.ShowMissingFileInfo(song); };
  hooks.fileExists = [](const QString& path) { return QFileInfo(path).isFile(); };
  hooks.showHint = [this](const QString& title, const QString& text, const QString& image, int ms) {
    ShowQueueHint(title, text, image, ms);
  };
  hooks.translate = [](const QString& text) { return Translate(text); };
  admission_ = std::make_unique<SongAdmission>(*ui_->Queue, std::move(hooks));

  connect(ui_->QuivSongControl, &TQuivSongControl::OnItemSelected, this,
          [this](TQuivSongControl* sender, const TSongPtr& song, bool byMouse) {
            QuivSongControlItemSelected(sender, song, byMouse);
          });
}

SongAdmission& TMainForm::Admission() { return *admission_; }

void TMainForm::QuivSongControlItemSelected(QObject* Sender, TSongPtr song, bool byMouse) {
  admission_->QuivSongControlItemSelected(Sender, song, byMouse);
}

bool TMainForm::IsAllowedToAddSong(const TSongPtr& song) { return admission_->IsAllowedToAddSong(song); }

int TMainForm::GetSongDuration(const TSongPtr& song) { return songStart_->GetSongDuration(song); }

void TMainForm::ShowMissingFileInfo(const TSongPtr& song) { songStart_->ShowMissingFileInfo(song); }

void TMainForm::StopRadio(bool /*hidePanel*/) {}
