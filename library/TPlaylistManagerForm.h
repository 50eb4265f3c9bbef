#pragma once
// The playlist manager: the operator composes a playlist from the library
// (the lower half) and edits it, or edits the play queue by hand (queue mode,
// the library half hidden); it reads and writes playlist files, restores the
// saved queue, keeps the random playlist and copies a playlist's files to a
// device. Created once by the object factory, which also deletes it at exit;
// it has no Qt parent, so nothing else deletes it. Closing only hides it.
// Everything here runs on the UI thread.

#include <QList>
#include <QPointer>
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
#include "library/playlistmanager/DeviceCopyObserver.h"
#include "library/playlistmanager/PlaylistLibraryHost.h"

class DeviceCopy;
class FormTexts;
class PlaylistLibraryPanel;
class PlaylistLibraryPartner;
class QItemSelection;
class QMenu;
class QTableView;
class TRefreshForm;
namespace Ui {
class TPlaylistManagerForm;
}

// A playlist file that cannot be read.
class PlaylistFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TPlaylistManagerForm : public QWidget,
                             public LibraryFillProbe,
                             public PlaylistLibraryHost,
                             public DeviceCopyObserver {
  Q_OBJECT
 public:
  explicit TPlaylistManagerForm(QWidget* owner = nullptr);
  // Logs, stops a running fill and copy, and keeps the last device folder.
  ~TPlaylistManagerForm() override;

  // Asked by the cover thread: it yields while the shown window fills its library view.
  bool IsLibraryFillShowing() const override;

  // --- The library half ------------------------------------------------------------------------
  bool IsPlaylistThreadRunning() const;
  void StopAndWaitForPlaylistThread();
  // Refills the library view when the library changed since the last fill.
  void RefreshLibrary();
  // The library changed (a scan, a clean-up, a move, a rating): the view refills now.
  void RefreshChangedLibrary();
  PlaylistLibraryPanel& LibraryPanel() { return *libraryPanel_; }

  // The running player; it must outlive its use here. Until given, the
  // manager knows no library and no queue.
  void SetPartners(PlaylistPartners& partners) { partners_ = &partners; }
  void SetLibraryPartner(PlaylistLibraryPartner& partner);
  // The player is going: back to no library and no queue.
  void DetachPartners();
  // Replaces the real dialogs (tests); they must outlive their use here.
  void SetDialogs(PlaylistDialogs& dialogs);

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
  void AddToPlaylist(const TSongPtr& song) override;
  bool InQueueMode() const override { return queueMode; }
  void clearPlayList();
  // "Place in queue": the rows replace the play queue, free of credit.
  void addToQueueButtonClick();
  // "Play it now": Place in queue, then the current song makes way.
  void playButtonClick();
  // Queue mode: the queue is emptied and the window closes; else the playlist view is emptied.
  void clearButtonClick();
  // The 25 most played songs whose files exist, most played first.
  void top25ButtonClick();
  // Copies the files of the rows into a folder the operator picks.
  void CopyToDeviceButtonClick();
  // The first selected row changes places with its neighbour.
  void upButtonClick();
  void downButtonClick();
  // Takes out the ticked rows.
  void removeButtonClick();
  // The rows in random order, their durations counted anew.
  void shuffleButtonClick();
  QTableView* PlaylistView() const;
  // The folder the copy's folder dialog starts in.
  QString DevicePath() const { return devicePath_; }
  bool IsCopyRunning() const;

  // A copy to a device.
  void FileStarted(const QString& fileName) override;
  void CopyEnded(const DeviceCopyResult& result) override;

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

  // Set by the main window before each showing.
  bool queueMode = false;
  QPushButton* loadButton = nullptr;
  QPushButton* appendButton = nullptr;
  QPushButton* saveButton = nullptr;

 signals:
  void TotalLabelChanged(const QString& text);

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void connectControls();
  void placeOnScreen();
  void FormShow();
  void FormCloseQuery();
  void FormDestroy();
  void fillFromQueue();
  void playlistViewSelectionChanged(const QItemSelection& selected, const QItemSelection& deselected);
  void showPlaylistPopup(const QPoint& at);
  void moveSelectedRow(int step);
  void updateTotalLabel();
  void fitPlaylistColumns();
  void CloseCopyPanel();
  void savePlaylistView();
  void saveQueueFile();
  void restoreQueue();
  QList<TSongPtr> songsOf(const QStringList& lines);
  void loadChosenFile(QObject* sender);
  void showFileError();
  QString Tr(const QString& text) const;

  std::unique_ptr<Ui::TPlaylistManagerForm> ui_;
  std::unique_ptr<FormTexts> captions_;
  std::unique_ptr<PlaylistPartners> detachedPartners_;
  std::unique_ptr<PlaylistDialogs> qtDialogs_;
  std::unique_ptr<PlaylistLibraryPartner> detachedLibraryPartner_;
  PlaylistLibraryPartner* libraryPartner_ = nullptr;
  // A child of the library half, deleted first in the destructor: it must not outlive its partners.
  PlaylistLibraryPanel* libraryPanel_ = nullptr;
  QMenu* playlistPopupMenu_ = nullptr;
  std::unique_ptr<DeviceCopy> deviceCopy_;
  // The panel shown over this window while a copy runs; it must leave before the window goes.
  QPointer<TRefreshForm> copyPanel_;
  QString devicePath_;
  // The design height of the playlist half, given back when queue mode ends.
  int playlistPanelHeight = 264;
  PlaylistPartners* partners_;
  PlaylistDialogs* dialogs_;
  PlaylistModel playlist_;
  QList<TSongPtr> randomPlaylist;
  std::atomic<bool> shown_{false};
  // The saved queue could not be restored: it stays as it is for the next
  // start, neither replaced nor deleted at exit.
  bool savedQueueKept_ = false;
  // The saved queue's songs whose files were not there at the restore (a disk
  // not mounted), as their lines: written before the queue whenever it is
  // saved, so they come back once their files are there.
  QStringList waitingQueueLines_;
  // No song of the saved queue was there: while nothing was saved since, the
  // file is still what they need and an empty queue leaves it as it is.
  bool savedQueueUntouched_ = false;
};
