/*
 * Carries out on the main window's controls what the library's partners ask for. Controls are
 * fetched from the window on each call, so no pointer to one is kept here. Two pairs of calls
 * belong together: BeginBrowserUpdate with EndBrowserUpdate, and StopTick with RestoreTick, which
 * takes the value StopTick returned.
 */
#include "mainwindow/MainFormLibraryViews.h"

#include <QTimer>

#include "controls/TQuivLibraryControl.h"
#include "controls/TQuivListItem.h"
#include "controls/TQuivSongControl.h"
#include "core/TQuivFactory.h"
#include "mainwindow/TCoverForm.h"
#include "mainwindow/TMainForm.h"
#include "mainwindow/WindowParking.h"
#include "playback/TMyQueue.h"

void MainFormLibraryViews::StopCoverReader() { window_.libraryControl()->StopAndWaitForCoverThread(); }

void MainFormLibraryViews::BeginBrowserUpdate() { window_.libraryControl()->BeginUpdate(); }

void MainFormLibraryViews::EndBrowserUpdate() { window_.libraryControl()->EndUpdate(); }

void MainFormLibraryViews::ClearSongList() {
  window_.songControl()->SetSongs(nullptr, -1, false);
  // The browse cover goes with the list, or it would stay up for a song that is no longer shown.
  WindowParking::Park(GetFactory()->GetCoverForm());
}

void MainFormLibraryViews::SelectSong(const TSongPtr& song) {
  window_.libraryControl()->Tree().SelectSong(song);
  window_.songControl()->MarkSong(song);
}

QList<TSongPtr> MainFormLibraryViews::FindSongsMatching(const QString& text) {
  // Filled by the browser's search, so a search that adds nothing returns an empty list.
  QList<TSongPtr> songs;
  window_.libraryControl()->FindSongsMatching(false, text, songs);
  return songs;
}

std::optional<QList<TSongPtr>> MainFormLibraryViews::RandomAlbum(bool inShown) {
  TQuivListSubItem* album = window_.libraryControl()->RandomSelectSubCategory(inShown);
  // Keeps "no album could be picked" apart from an album whose song list is empty.
  if (!album) return std::nullopt;
  return album->Songs;
}

TSongPtr MainFormLibraryViews::RandomSong(bool inShown) {
  return window_.libraryControl()->RandomSelectSong(inShown);
}

TSongPtr MainFormLibraryViews::RandomMovie(bool inShown) {
  return window_.libraryControl()->RandomSelectMovie(inShown);
}

PlayCountIndex& MainFormLibraryViews::PlayCounts() { return window_.songControl()->PlayCounts(); }

void MainFormLibraryViews::ShowPreviewButtons(bool on) {
  TQuivSongControl* songs = window_.songControl();
  songs->SetShowPreview(on);
  // update() only schedules the repaint; it happens once control is back in the event loop.
  songs->update();
}

void MainFormLibraryViews::RepaintLists() {
  window_.queue()->Paint();
  window_.libraryControl()->Repaint();
  window_.songControl()->Repaint();
}

void MainFormLibraryViews::ShowQueueHint(const QString& title, const QString& text, const QString& image,
                                         qint64 ms) {
  window_.ShowQueueHint(title, text, image, ms);
}

TBalloonHint* MainFormLibraryViews::HintBalloon() const { return window_.HintBalloon(); }

TPlaylistManagerForm* MainFormLibraryViews::PlaylistManager() { return window_.PlaylistManager(); }

bool MainFormLibraryViews::StopTick() {
  // Read before stopping, so the caller can put back what it found. With nested use, the inner
  // call finds the timer inactive and returns false, its RestoreTick(false) does nothing, and the
  // outer RestoreTick(true) starts the tick again.
  const bool running = window_.secondTimer()->isActive();
  if (running) window_.DisableSecondTimer();
  return running;
}

void MainFormLibraryViews::RestoreTick(bool wasRunning) {
  if (wasRunning) window_.EnableSecondTimer();
}
