#pragma once
// The playlist manager: playlist files, the saved queue, the random playlist,
// the library view and the queue editor. Created once by the object factory,
// which also deletes it at exit; it has no Qt parent, so nothing else deletes
// it. Everything here runs on the UI thread.

#include <QList>
#include <QPushButton>
#include <QWidget>
#include <atomic>
#include <memory>
#include <stdexcept>

#include "controls/LibraryFillProbe.h"
#include "core/TSong.h"
#include "library/PlaylistDialogs.h"
#include "library/PlaylistModel.h"
#include "library/PlaylistPartners.h"

// A playlist file that cannot be read.
class PlaylistFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TPlaylistManagerForm : public QWidget, public LibraryFillProbe {
  Q_OBJECT
 public:
  explicit TPlaylistManagerForm(QWidget* owner = nullptr);
  ~TPlaylistManagerForm() override;

  // Asked by the cover thread, so both halves are kept in atomics. The library
  // view's fill thread is not built yet: until then no fill runs.
  bool IsLibraryFillShowing() const override { return shown_ && libraryFillRunning_; }

  // The library fill of the manager's view; it runs no thread yet.
  bool IsPlaylistThreadRunning() const { return false; }
  void StopAndWaitForPlaylistThread() {}
  void RefreshLibrary() {}

  // The running player; it must outlive its use here. Until given, the
  // manager knows no library and no queue.
  void SetPartners(PlaylistPartners& partners) { partners_ = &partners; }
  // The player is going: back to no library and no queue.
  void DetachPartners() { partners_ = detachedPartners_.get(); }
  // Replaces the real dialogs (tests); they must outlive their use here.
  void SetDialogs(PlaylistDialogs& dialogs) { dialogs_ = &dialogs; }

  // --- Playlist files and the saved queue ------------------------------------------------------
  // Appends the playlist line of song to lines.
  void saveNextSong(QStringList& lines, const TSongPtr& song);
  // No sender: saves the play queue to "queue.qvp". The Save button: the playlist view as a named file.
  void saveButtonClick(QObject* sender);
  void saveQueue();
  // "queue" and "PlaylistManager" name files of the data folder; else a name in the playlists
  // folder or a full path. Throws PlaylistFileError when the file cannot be read.
  QList<TSongPtr> GetPlaylist(const QString& name, bool inPlaylistsFolder);
  // No sender: restores the saved queue. The Load or Append button: a chosen file into the
  // playlist view. Any other sender: a chosen file becomes the random playlist.
  void appendButtonClick(QObject* sender);
  void loadButtonClick(QObject* sender);
  void loadQueue();
  void AppendSongs(QObject* target, const QList<TSongPtr>& songs, bool toRandomPlaylist);
  void ReloadPlaylist();
  bool ChooseRandomPlaylist();
  TSongPtr GetRandomPlaylistSong();

  // --- The playlist view ---------------------------------------------------------------------------
  void AddToPlaylist(const TSongPtr& song);
  void clearPlayList();
  // "Place in queue": the rows replace the play queue, free of credit.
  void addToQueueButtonClick();
  // "Play it now": Place in queue, then the current song makes way.
  void playButtonClick();

  PlaylistModel& Playlist() { return playlist_; }
  const QList<TSongPtr>& RandomPlaylist() const { return randomPlaylist; }
  int totalSeconds() const { return playlist_.TotalSeconds(); }
  // The total label: the translation of "Total time:", a blank and the total.
  QString TotalLabelText() const;

  // The playlists folder, DATADIR/playlists.
  static QString PlaylistsFolder();
  // The saved queue, DATADIR/queue.qvp.
  static QString QueueFile();
  // Where the saved queue waits once restored, until the exit has saved the
  // queue anew: on a full disk it goes back to QueueFile().
  static QString RestoredQueueFile();
  // An empty text when name may name a playlist file, else why not (the rule
  // every typed file name follows, FindFileNameFault).
  static QString CheckPlaylistName(const QString& name);

  bool queueMode = false;
  QPushButton* loadButton = nullptr;
  QPushButton* appendButton = nullptr;
  QPushButton* saveButton = nullptr;

 signals:
  void TotalLabelChanged(const QString& text);

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void savePlaylistView();
  void saveQueueFile();
  void restoreQueue();
  void loadChosenFile(QObject* sender);
  void showFileError();
  QString Tr(const QString& text) const;

  std::unique_ptr<PlaylistPartners> detachedPartners_;
  std::unique_ptr<PlaylistDialogs> qtDialogs_;
  PlaylistPartners* partners_;
  PlaylistDialogs* dialogs_;
  PlaylistModel playlist_;
  QList<TSongPtr> randomPlaylist;
  std::atomic<bool> shown_{false};
  std::atomic<bool> libraryFillRunning_{false};
  // The saved queue could not be restored: it stays as it is for the next
  // start, neither replaced nor deleted at exit.
  bool savedQueueKept_ = false;
};
