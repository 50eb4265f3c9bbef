#pragma once
// The folder scans of the library: the rebuild of every root ("All"), of one
// root (its folder) and the comparing refresh ("Refresh_All"). The walk and
// the tag reading run on TFileScannerThread; here, on the GUI thread, the
// finished songs are filed, a refresh's changes applied, and at the end the
// library sorted, shown and written. The main window forwards FindSongs and
// its clean-up here.

#include <QDeadlineTimer>
#include <QObject>
#include <QStringList>
#include <atomic>
#include <memory>

#include "core/TSong.h"
#include "library/TFileScannerThread.h"

class FoundSongMaker;
class ImportState;
class LibraryScanPartners;
class LibraryTarget;
class MusicRoots;
class ScanSongCreator;

class LibraryScan : public QObject {
  Q_OBJECT
 public:
  // createSong makes the songs of found files; it is kept, not owned.
  LibraryScan(LibraryTarget& library, ImportState& importState, const MusicRoots& roots,
              LibraryScanPartners& partners, ScanSongCreator& createSong, QObject* parent = nullptr);
  ~LibraryScan() override;

  // "All", "Refresh_All" or a root folder; rowIndex places a one-root rebuild's
  // sub-library. False when nothing was started (no root, or a scan runs).
  bool FindSongs(const QString& mode, int rowIndex = -1);
  bool Running() const { return thread_ != nullptr; }
  // How many threads read tags in the scans started from here on; 0 (the
  // default) means one a core, at least two.
  void SetTagReaders(int count) { tagReaders_ = count; }
  // The clean-up at exit: asks the walk to stop and waits until it has ended
  // or the deadline passed; what it still hands over is ignored. A walk that
  // did not end by then (inside a call that does not return) is left to the
  // end of the process, logged; false then.
  bool StopAndWait(QDeadlineTimer deadline = QDeadlineTimer(QDeadlineTimer::Forever));

 signals:
  void ScanFinished();

 private:
  void filesFound(const QVector<FoundFile>& batch);
  void scanDone(const ScanOutcome& outcome);
  // True when the song was filed.
  bool fileSong(const FoundFile& file);
  // True when the library changed.
  bool applyRefresh(const ScanOutcome& outcome);
  void keepUnlistedSongs(const ScanOutcome& outcome);
  void start(const QStringList& roots, bool refresh);

  LibraryTarget& library_;
  ImportState& importState_;
  const MusicRoots& roots_;
  LibraryScanPartners& partners_;
  ScanSongCreator& createSong_;
  // The walk's song maker, which outlives its walk.
  std::unique_ptr<FoundSongMaker> maker_;
  std::unique_ptr<TFileScannerThread> thread_;
  int mode_ = 0;
  int tagReaders_ = 0;
  bool fullRebuild_ = false;
  bool stopped_ = false;
  // Read by the tag readers of every walk; set by StopAndWait, cleared when
  // the next scan starts (no walk runs then).
  std::atomic<bool> stopTagReads_{false};
  bool completeBefore_ = false;  // the library was complete when the rebuild began
  quint64 generation_ = 0;       // of the walk whose deliveries are awaited
  QStringList scannedRoots_;
  QVector<FoundFile> pendingNew_;  // a refresh's new files, filed at the end
};
