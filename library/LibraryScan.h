#pragma once
// The folder scans of the library: the rebuild of every root ("All"), of one
// root (its folder) and the comparing refresh ("Refresh_All"). The walk and
// the tag reading run on TFileScannerThread; here, on the GUI thread, the
// finished songs are filed, a refresh's changes applied, and at the end the
// library sorted, shown and written. The main window forwards FindSongs and
// its clean-up here.

#include <QObject>
#include <QStringList>
#include <functional>
#include <memory>

#include "core/TSong.h"
#include "library/TFileScannerThread.h"

class ImportState;
class LibraryTarget;
class MusicRoots;

struct LibraryScanHooks {
  // Makes a song of a found file; called on the scanner thread (tag reading).
  std::function<TSongPtr(const QString& path, const QString& rootPath, const QString& rootName)> createSong;
  std::function<int()> sortMode;
  // Stops what reads the library: the cover thread, the playlist manager's
  // library thread and the preview stream.
  std::function<void()> stopReaders;
  // Empties the song list and parks the cover window.
  std::function<void()> prelude;
  // Slow repaints while scanning (true), normal ones after (false).
  std::function<void(bool scanning)> scanIntervals;
  std::function<bool(const TSongPtr&)> isCurrentSong;
  std::function<void(const TSongPtr&)> removeFromQueue;  // called with the queue lock held
  std::function<void()> lockQueue;
  std::function<void()> unlockQueue;
  std::function<void()> refreshPlaylistManager;
  // The dialog's controls again, the ready flag, "No songs chosen!" and so on.
  std::function<void()> afterScan;
  // A balloon for the operator: title, text.
  std::function<void(const QString&, const QString&)> hint;
};

class LibraryScan : public QObject {
  Q_OBJECT
 public:
  LibraryScan(LibraryTarget& library, ImportState& importState, const MusicRoots& roots,
              LibraryScanHooks hooks, QObject* parent = nullptr);
  ~LibraryScan() override;

  // "All", "Refresh_All" or a root folder; rowIndex places a one-root rebuild's
  // sub-library. False when nothing was started (no root, or a scan runs).
  bool FindSongs(const QString& mode, int rowIndex = -1);
  bool Running() const { return thread_ != nullptr; }
  // How many threads read tags in the scans started from here on; 0 (the
  // default) means one a core, at least two.
  void SetTagReaders(int count) { tagReaders_ = count; }
  // The clean-up at exit: asks the walk to stop and waits until it has ended;
  // what it still hands over is ignored.
  void StopAndWait();

 signals:
  void ScanFinished();

 private:
  void filesFound(const QVector<FoundFile>& batch);
  void scanDone(const ScanOutcome& outcome);
  void fileSong(const FoundFile& file);
  void applyRefresh(const ScanOutcome& outcome);
  void keepUnlistedSongs(const ScanOutcome& outcome);
  void start(const QStringList& roots, std::vector<TSongPtr> known);

  LibraryTarget& library_;
  ImportState& importState_;
  const MusicRoots& roots_;
  LibraryScanHooks hooks_;
  std::unique_ptr<TFileScannerThread> thread_;
  int mode_ = 0;
  int tagReaders_ = 0;
  bool fullRebuild_ = false;
  bool stopped_ = false;
  bool completeBefore_ = false;  // the library was complete when the rebuild began
  quint64 generation_ = 0;       // of the walk whose deliveries are awaited
  QStringList scannedRoots_;
  QVector<FoundFile> pendingNew_;  // a refresh's new files, filed at the end
};
