// The playlist view's rows and the commands that fill, edit and queue them.
#include <QFileInfo>
#include <QItemSelection>
#include <QMenu>
#include <QRandomGenerator>
#include <QTableView>
#include <ctime>

#include "core/ScreenFit.h"
#include "core/Translator.h"
#include "library/TPlaylistManagerForm.h"
#include "platform/log/Log.h"
#include "playback/QueueSongsLock.h"
#include "ui_TPlaylistManagerForm.h"

namespace {
// Limits how many songs top25ButtonClick hands to AddToPlaylist, not how many paths it looks at; a
// path skipped there uses up no place.
constexpr int kTopSongs = 25;
}  // namespace

QString TPlaylistManagerForm::TotalLabelText() const {
  return Tr(QStringLiteral("Total time:")) + QLatin1Char(' ') +
         PlaylistModel::TotalText(playlist_.TotalSeconds());
}

// The text is built once, so the label and the signal's receivers get the same string.
void TPlaylistManagerForm::updateTotalLabel() {
  const QString text = TotalLabelText();
  ui_->totalLabel->setText(text);
  emit TotalLabelChanged(text);
}

// A null song is logged and dropped, and a song already in the list only beeps, so neither changes
// the rows.
void TPlaylistManagerForm::AddToPlaylist(const TSongPtr& song) {
  if (!song) {
    Log::error(QStringLiteral("AddToPlaylist: ERROR called with empty song!"));
    return;
  }
  if (playlist_.Contains(song.get())) {
    dialogs_->Beep();
    return;
  }
  // Zero stands for an unknown duration. Such a song is still taken, counted as 4 * 60 = 240
  // seconds.
  int seconds = partners_->SongDuration(song);
  if (seconds == 0) {
    Log::message(QStringLiteral("Unable to get song duration for <") + song->GetFileName() +
                 QStringLiteral(">. Setting it to 4min"));
    seconds = 240;
  }
  playlist_.Append(song, seconds);
}

void TPlaylistManagerForm::clearPlayList() { playlist_.Clear(); }

// Replaces the queue with the playlist instead of adding to it. With an empty playlist or no queue
// it returns before close(), so the window stays open and the queue is untouched.
void TPlaylistManagerForm::addToQueueButtonClick() {
  if (playlist_.Count() == 0) return;
  PlaylistQueue* queue = partners_->Queue();
  if (!queue) return;
  {
    // The inner block ends the lock's life before close() runs.
    QueueSongsLock lock(queue);
    // The try surrounds the whole loop: an exception leaves out the remaining rows, keeps the
    // songs queued before it, and the form still closes.
    try {
      queue->ClearQueue();
      for (int row = 0; row < playlist_.Count(); ++row) {
        const TSongPtr song = playlist_.RowAt(row).song;
        // A playlist is the operator's pick, never the player's own.
        song->SetRandomSong(false);
        // Only songs that are not streamed are looked for on disk. A missing file is reported and
        // skipped, and the loop goes on with the next row.
        if (!song->IsSpotify() && !QFileInfo::exists(song->GetFileName())) {
          partners_->ShowMissingFileInfo(song);
          continue;
        }
        Log::message(QStringLiteral("Adding song to queue: ") + song->GetFileName());
        queue->AddSongsToQueueDelayed({song}, false, true);
      }
    } catch (const std::exception& e) {
      Log::error(QStringLiteral("Caught exception adding playlist to queue. ") + QString::fromUtf8(e.what()));
    }
  }
  close();
}

void TPlaylistManagerForm::playButtonClick() {
  addToQueueButtonClick();
  // The queue is filled first, so the skip comes after the playlist is in it.
  if (partners_->SomethingPlaying()) partners_->NextSong();
  // Still visible when addToQueueButtonClick returned early, for an empty playlist or a missing
  // queue.
  if (isVisible()) close();
}

// In queue mode this empties the player's queue and closes the form; otherwise it removes the
// playlist's rows and stays open.
void TPlaylistManagerForm::clearButtonClick() {
  if (!queueMode) {
    clearPlayList();
    return;
  }
  if (PlaylistQueue* queue = partners_->Queue()) {
    QueueSongsLock lock(queue);
    queue->ClearQueue();
  }
  close();
}

// Walks the play counts from the most played down; songs never queued by a guest have none.
void TPlaylistManagerForm::top25ButtonClick() {
  clearPlayList();
  setCursor(Qt::WaitCursor);
  const QStringList played = partners_->PlayedFiles();
  int added = 0;
  // Stops at the limit or at the start of the list. With 40 paths and none skipped, i runs from 39
  // down to 15, which makes 25 songs.
  for (qsizetype i = played.size() - 1; i >= 0 && added < kTopSongs; --i) {
    const QString& path = played.at(i);
    // The try sits inside the loop, so a song that throws costs only itself and the wait cursor is
    // still taken off at the end.
    try {
      if (!QFileInfo::exists(path)) continue;
      TSongPtr song = partners_->LibrarySong(path);
      if (!song) song = partners_->SongFromFile(path);
      // Songs of unknown duration are passed over here, before AddToPlaylist could give them its
      // four minutes.
      if (!song || partners_->SongDuration(song) == 0) continue;
      AddToPlaylist(song);
      ++added;
    } catch (const std::exception& e) {
      Log::error(QStringLiteral("top25: caught exception adding song <") + path + QStringLiteral(">. Error=") +
                 QString::fromUtf8(e.what()));
    }
  }
  unsetCursor();
}

// Carries the view's selection over to the model's ticks, which removeButtonClick works from. A
// selected row brings an index for each of its columns; testing for the Number column handles the
// row once.
void TPlaylistManagerForm::playlistViewSelectionChanged(const QItemSelection& selected,
                                                        const QItemSelection& deselected) {
  for (const QModelIndex& index : deselected.indexes())
    if (index.column() == PlaylistModel::Number) playlist_.SetTicked(index.row(), false);
  for (const QModelIndex& index : selected.indexes())
    if (index.column() == PlaylistModel::Number) playlist_.SetTicked(index.row(), true);
}

void TPlaylistManagerForm::showPlaylistPopup(const QPoint& at) {
  ScreenFit::Popup(*playlistPopupMenu_, ui_->playlistView->viewport()->mapToGlobal(at));
}

void TPlaylistManagerForm::upButtonClick() { moveSelectedRow(-1); }

void TPlaylistManagerForm::downButtonClick() { moveSelectedRow(1); }

// Moves one row only, the topmost selected, and leaves it as the sole selection. With rows 4 and 2
// selected and step -1, first is 2 and target is 1, so rows 2 and 1 change places. A move past
// either end does nothing.
void TPlaylistManagerForm::moveSelectedRow(int step) {
  QItemSelectionModel* selection = ui_->playlistView->selectionModel();
  const QModelIndexList rows = selection->selectedRows();
  if (rows.isEmpty()) return;
  int first = rows.first().row();
  for (const QModelIndex& index : rows) first = std::min(first, index.row());
  const int target = first + step;
  if (target < 0 || target >= playlist_.Count()) return;
  // Cleared before the swap, so a selection handler unticks the rows by the places they still
  // have; the select below then ticks the moved song at its new row.
  selection->clearSelection();
  playlist_.Swap(first, target);
  selection->select(playlist_.index(target, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
  // NoUpdate moves the keyboard's current row along without changing the selection just made.
  selection->setCurrentIndex(playlist_.index(target, 0), QItemSelectionModel::NoUpdate);
}

void TPlaylistManagerForm::removeButtonClick() { playlist_.RemoveTicked(); }

// The durations are counted anew as the rows go back in.
void TPlaylistManagerForm::shuffleButtonClick() {
  // The songs are taken out before the list is cleared, and takeAt below removes the one drawn, so
  // each goes back once. Three songs are drawn from places 0 to 2, then 0 to 1, then 0.
  QList<TSongPtr> songs = playlist_.Songs();
  clearPlayList();
  QRandomGenerator random(quint32(std::time(nullptr)));
  while (!songs.isEmpty()) AddToPlaylist(songs.takeAt(random.bounded(songs.size())));
}
