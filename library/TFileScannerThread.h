#pragma once
// Walks library roots for media files on a worker thread. Folders are walked
// depth first (a folder before its subfolders, siblings by name, the root
// itself last); within a folder files come mask by mask. Only regular files
// (or links to them) are songs: FIFOs, sockets, devices and dangling links are
// passed over and never opened. Songs are made from the files here, off the
// GUI thread, on a pool of tag readers, and handed over in batches in the
// walk's order. A refresh compares what it finds with the library's files,
// gathered meanwhile on a thread of their own, and makes songs of the new
// files only. The end of the walk is always reported with what could not be
// listed. Whoever starts the thread owns and joins it.

#include <QHash>
#include <QMetaType>
#include <QSet>
#include <QStringList>
#include <QThread>
#include <QVector>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <vector>

#include "core/TSong.h"
#include "library/WalkedFiles.h"

class FoundSongMaker;

struct FoundFile {
  QString root;
  QString path;
  TSongPtr song;  // none when no song maker was given or the file gave no song
};

struct ScanOutcome {
  QStringList missingPaths;        // refresh: known paths the walk did not find
  QStringList unavailableRoots;    // roots that are missing, unreadable or empty
  QStringList unavailableFolders;  // folders below a root that could not be listed, with "/"
  int badNames = 0;                // names that are not valid UTF-8
  int notRegular = 0;              // media names of FIFOs, sockets, devices, dangling links
  int files = 0;
  int folders = 0;
  bool stopped = false;

  // True when path lies in a root or folder that could not be listed, so
  // that the walk knows nothing of it.
  bool Unlisted(const QString& path) const;
};

class TFileScannerThread : public QThread {
  Q_OBJECT
 public:
  // The media masks in their order: fifteen audio types, then the videos.
  static const QStringList& MediaMasks();
  // makeSong may be none (paths only); it is kept, not owned. A refresh
  // reports only found files that are not among the known songs, which
  // GiveKnown hands over once the walk has begun. Paths are compared exactly:
  // names that differ in letter case are different files here, so a file
  // renamed only in case is a change.
  TFileScannerThread(QStringList roots, QStringList masks, FoundSongMaker* makeSong, bool refresh = false,
                     QObject* parent = nullptr);
  ~TFileScannerThread() override;

  // A refresh's known songs, every library song that has a file; given once,
  // after start(). Gathering 100,000 of them on the GUI thread need not hold
  // the walk back: what the walk finds meanwhile waits for them.
  void GiveKnown(std::vector<TSongPtr> known);

  // 9999 while walking, 0 before and after.
  int State() const { return state_.load(); }
  void RequestStop();
  // How many threads read tags; one reads them on the walk's own thread.
  // Set before start().
  void SetTagReaders(int count) { tagReaders_ = count; }

  // How often a folder below a root is listed. A rebuild lists it again just
  // before its files are read, as a long tag read may have passed since the
  // walk first saw it; a refresh reads no tags, so its first listing is still
  // fresh and the second would double the cost of the walk.
  enum class Listing { AgainBeforeFiles, Once };

  // The walk itself, on the calling thread: found is told of every file;
  // outcome (may be none) receives what could not be listed and the counts.
  static void Walk(const QStringList& roots, const QStringList& masks, const std::atomic<bool>& stop,
                   WalkedFiles& found, ScanOutcome* outcome, Listing listing = Listing::AgainBeforeFiles);

 signals:
  void FilesFound(const QVector<FoundFile>& batch);
  void ScanDone(const ScanOutcome& outcome);

 protected:
  void run() override;

 private:
  QStringList roots_;
  QStringList masks_;
  FoundSongMaker* makeSong_ = nullptr;
  bool refresh_ = false;
  // The known songs and whether they were given, guarded by knownLock_.
  std::mutex knownLock_;
  std::condition_variable knownGiven_;
  std::vector<TSongPtr> known_;
  bool haveKnown_ = false;
  int tagReaders_ = 1;
  std::atomic<bool> stop_{false};
  std::atomic<int> state_{0};
};

Q_DECLARE_METATYPE(FoundFile)
Q_DECLARE_METATYPE(ScanOutcome)
