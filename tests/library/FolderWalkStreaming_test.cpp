// A refresh lists its tree on several threads: what the walk finds, in which
// order, and what it reports must be those of the walk that lists every
// folder itself, however the listing is shared out.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringBuilder>
#include <QTemporaryDir>
#include <atomic>

#include "library/TFileScannerThread.h"
#include "library/WalkedFiles.h"
#include "platform/log/Log.h"
#include "tests/support/TestEnvironment.h"

namespace {
using Listing = TFileScannerThread::Listing;

// Records every file, and stops the walk after stopAfter of them.
class Recorder final : public WalkedFiles {
 public:
  void Found(const QString& root, const QString& folder, QStringView name) override {
    files << QString(folder % name).mid(root.size());
    if (stopAfter > 0 && files.size() >= stopAfter) stop = true;
  }

  QStringList files;
  int stopAfter = 0;
  std::atomic<bool> stop{false};
};

struct Walked {
  QStringList files;
  ScanOutcome outcome;
  QStringList logLines;  // the walk's own lines, in order
};

Walked walk(const QStringList& roots, Listing listing, int stopAfter = 0) {
  Log::memory().clear();
  Recorder recorder;
  recorder.stopAfter = stopAfter;
  Walked walked;
  TFileScannerThread::Walk(roots, TFileScannerThread::MediaMasks(), recorder.stop, recorder, &walked.outcome,
                           listing);
  walked.files = recorder.files;
  for (const QString& line : Log::memory().toText().split('\n')) {
    if (line.contains("FileScanner:")) walked.logLines << line.mid(line.indexOf("FileScanner:"));
  }
  return walked;
}

void writeSongFile(const QString& path) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  writeFileBytes(path, "x");
}

// A tree wide and deep enough that several threads list it at once: 8 artists
// of 12 albums with a disc folder each, songs of two types, links to folders
// before and after their place and back up, and media names that are no files.
QString makeTree(const QTemporaryDir& dir) {
  const QString m = dir.filePath("M");
  for (int artist = 0; artist < 8; ++artist) {
    for (int album = 0; album < 12; ++album) {
      const QString folder = m + QString("/Artist %1/Album %2").arg(artist).arg(album, 2, 10, QChar('0'));
      writeSongFile(folder + "/b.ogg");
      writeSongFile(folder + "/a.mp3");
      writeSongFile(folder + "/Disc 2/c.flac");
    }
  }
  writeSongFile(m + "/top.mp3");
  EXPECT_TRUE(QFile::link(m + "/Artist 5/Album 03", m + "/Artist 0/0 early"));
  EXPECT_TRUE(QFile::link(m + "/Artist 1", m + "/Artist 7/Album 11/late"));
  EXPECT_TRUE(QFile::link(m, m + "/Artist 2/back up"));
  EXPECT_TRUE(QFile::link(m + "/nowhere", m + "/Artist 3/dangling.mp3"));
  EXPECT_TRUE(QDir().mkpath(m + "/Artist 4/Album 00/folder.mp3"));
  return m;
}
}  // namespace

TEST(FolderWalkStreaming, ATreeListedOnSeveralThreadsGivesTheFilesOrderAndLinesOfTheWalkOnOneThread) {
  QTemporaryDir dir;
  const QString m = makeTree(dir);
  const QStringList roots = {dir.filePath("Gone"), m};
  const Walked reference = walk(roots, Listing::AgainBeforeFiles);
  // A folder reached by a link and at its place is walked once.
  ASSERT_EQ(reference.files.size(), 8 * 12 * 3 + 1);
  EXPECT_TRUE(reference.files.contains("/Artist 0/0 early/a.mp3"));
  EXPECT_EQ(reference.outcome.notRegular, 1);
  // Thread timings differ from round to round: every round must agree.
  for (int round = 0; round < 10; ++round) {
    const Walked streamed = walk(roots, Listing::Once);
    ASSERT_EQ(streamed.files, reference.files) << "round " << round;
    EXPECT_EQ(streamed.logLines, reference.logLines) << "round " << round;
    EXPECT_EQ(streamed.outcome.files, reference.outcome.files);
    EXPECT_EQ(streamed.outcome.folders, reference.outcome.folders);
    EXPECT_EQ(streamed.outcome.notRegular, reference.outcome.notRegular);
    EXPECT_EQ(streamed.outcome.unavailableRoots, reference.outcome.unavailableRoots);
    EXPECT_EQ(streamed.outcome.unavailableFolders, reference.outcome.unavailableFolders);
  }
}

// A stop ends a walk whose tree is listed on several threads, and its threads
// end with it.
TEST(FolderWalkStreaming, StopEndsAWalkWhoseTreeIsListedOnSeveralThreads) {
  QTemporaryDir dir;
  const QString m = makeTree(dir);
  for (int round = 0; round < 5; ++round) {
    const Walked walked = walk({m}, Listing::Once, 5);
    EXPECT_EQ(walked.files.size(), 5);
    EXPECT_TRUE(walked.outcome.unavailableFolders.isEmpty());
  }
}
