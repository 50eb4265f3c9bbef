#include "jukebox/partners/JukeboxScanPartners.h"

#include <QCoreApplication>
#include <QThread>

#include "library/LibraryViews.h"
#include "library/LibraryWindow.h"
#include "library/TPlaylistManagerForm.h"
#include "playback/PlayQueue.h"
#include "playback/Player.h"
#include "playback/QueueHint.h"
#include "playback/SongStart.h"
#include "playback/TAudioHandler.h"
#include "settings/TSettingsForm.h"

// The layout the library is shown in (the settings dialog's): a scan must file songs alike.
int JukeboxScanPartners::SortMode() const { return settings_.LibraryViewMode(); }

void JukeboxScanPartners::StopReaders() {
  views_.StopCoverReader();
  window_.PlaylistManager()->StopAndWaitForPlaylistThread();
  if (player_) player_->Engine().FreePreview();
}

void JukeboxScanPartners::ClearSongList() { views_.ClearSongList(); }

bool JukeboxScanPartners::IsCurrentSong(const TSongPtr& song) {
  return player_ && player_->Start().CurrentSong() == song;
}

void JukeboxScanPartners::LockQueue() {
  if (player_) player_->Queue().LockSongs();
}

void JukeboxScanPartners::UnlockQueue() {
  if (player_) player_->Queue().UnlockSongs();
}

void JukeboxScanPartners::RemoveFromQueue(const TSongPtr& song) {
  if (!player_) return;
  PlayQueue& queue = player_->Queue();
  if (queue.IsSongInQueue(song)) queue.RemoveFromQueue(song);
}

void JukeboxScanPartners::RefreshPlaylistManager() { window_.PlaylistManager()->RefreshChangedLibrary(); }

// The root commands gave up the dialog's controls while the scan ran.
void JukeboxScanPartners::AfterScan() { settings_.EnableControls(); }

// As the window's next-song command does, without its password: the operator
// who changed the browse layout is already in the settings dialog.
void JukeboxScanPartners::StopCurrentSongForImport() {
  if (!player_) return;
  Player* player = player_;
  auto stop = [player] {
    player->Loop().nextButtonClick();
    player->Start().ResetCurrentSong();
  };
  if (QThread::currentThread() == QCoreApplication::instance()->thread())
    stop();
  else
    QMetaObject::invokeMethod(QCoreApplication::instance(), stop, Qt::QueuedConnection);
}

void JukeboxScanPartners::Hint(const QString& title, const QString& text) {
  window_.ShowQueueHint(title, text, QStringLiteral("0"), QueueHint::kLastingMs);
}
