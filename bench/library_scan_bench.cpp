// Folder scanning: a rebuild of 5,000 small tagged files with 1, 2, 4 and one
// tag reader a core, against walking and reading their tags on one thread
// (warm cache), and a refresh of 100,000 known songs with 10 changes.
// A plain timing tool: run it by hand, it prints milliseconds.

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "core/ProcessValues.h"
#include "core/TSong.h"
#include "library/ImportState.h"
#include "library/LibraryScan.h"
#include "library/LibraryTarget.h"
#include "library/MusicRoots.h"
#include "library/SongFromFile.h"
#include "library/TFileScannerThread.h"
#include "library/TagAccess.h"
#include "tests/support/AudioFixtures.h"

namespace {
class HashTarget : public LibraryTarget {
 public:
  void PrepareLayout(bool, bool, bool) override {}
  int AddSubLibrary(const QString& name, int) override {
    if (!names.contains(name)) names << name;
    return names.indexOf(name);
  }
  void AddSong(const QString&, const QString&, const TSongPtr& song, bool) override {
    songs.insert(song->GetFileName(), song);
  }
  bool RemoveSong(const QString&, const QString&, const TSongPtr& song, bool) override {
    return songs.remove(song->GetFileName()) > 0;
  }
  TSongPtr GetSong(const QString& fileName) const override { return songs.value(fileName); }
  std::vector<TSongPtr> GetAllSongs() const override { return {songs.begin(), songs.end()}; }
  void BeginUpdate() override {}
  void EndUpdate() override {}
  void SortLibrary() override {}
  void ShowSubLibrary(int, bool) override {}
  void SelectFirstRow() override {}
  int SubLibraryCount() const override { return names.size(); }
  std::vector<const TSong*> SongsForExport() const override {
    std::vector<const TSong*> out;
    for (const auto& s : songs) out.push_back(s.get());
    return out;
  }
  QStringList names;
  QHash<QString, TSongPtr> songs;
};

double ms(const QElapsedTimer& t) { return double(t.nsecsElapsed()) / 1e6; }

void runScan(LibraryScan& scan, const QString& mode) {
  QEventLoop loop;
  QObject::connect(&scan, &LibraryScan::ScanFinished, &loop, &QEventLoop::quit);
  if (scan.FindSongs(mode)) loop.exec();
}
}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QTemporaryDir data;
  DATADIR = data.path();
  QTemporaryDir disk;

  // 5,000 tagged one-second MP3 files, 10 per album folder.
  const QString small = disk.filePath("small");
  const QString templatePath = disk.filePath("template.mp3");
  fixtures::writeAudioFile(templatePath, 1);
  TSong model("Night Drive", "The Lamps", "Coastline", templatePath, "Pop", "1998", "3", "Small", 0, 0);
  WriteTags(model);
  QFile templateFile(templatePath);
  templateFile.open(QIODevice::ReadOnly);
  const QByteArray tagged = templateFile.readAll();
  QStringList smallFiles;
  for (int i = 0; i < 5000; ++i) {
    const QString folder = small + QString("/Artist %1/Album %2").arg(i / 100).arg(i / 10);
    if (i % 10 == 0) QDir().mkpath(folder);
    const QString path = folder + QString("/%1 Song.mp3").arg(i % 10 + 1, 2, 10, QChar('0'));
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(tagged);
    smallFiles << path;
  }
  SongFileContext context;
  context.rootPaths = {small};
  context.rootNames = {"Small"};

  QElapsedTimer t;
  t.start();
  int made = 0;
  for (const QString& path : smallFiles) made += CreateSongFromFile(path, small, "Small", context) ? 1 : 0;
  const double tagsOnly = ms(t);

  t.restart();
  int walked = 0;
  std::atomic<bool> noStop{false};
  TFileScannerThread::Walk(
      {small}, TFileScannerThread::MediaMasks(), noStop, [&](const QString&, const QString&) { ++walked; },
      nullptr);
  const double walkOnly = ms(t);

  MusicRoots roots;
  roots.AddRow({"Small", small, true});
  LibraryScanHooks hooks;
  hooks.createSong = [&](const QString& path, const QString& root, const QString& name) {
    return CreateSongFromFile(path, root, name, context);
  };
  std::printf(
      "5,000 small files: walking alone %.0f ms (%d files); reading tags alone %.0f ms (%d songs); "
      "floor (walk + tags, one thread) %.0f ms; %d cores\n",
      walkOnly, walked, tagsOnly, made, walkOnly + tagsOnly, QThread::idealThreadCount());
  for (const int readers : {1, 2, 4, 8, QThread::idealThreadCount()}) {
    HashTarget rebuilt;
    ImportState rebuiltState;
    LibraryScan scan(rebuilt, rebuiltState, roots, hooks);
    scan.SetTagReaders(readers);
    t.restart();
    runScan(scan, "All");
    const double rebuild = ms(t);
    std::printf("rebuild with %d tag readers: %.0f ms (%d songs); %.2fx faster than the floor\n", readers,
                rebuild, int(rebuilt.songs.size()), (walkOnly + tagsOnly) / rebuild);
  }

  // 100,000 known songs on disk (empty files: a refresh reads no tags of
  // known songs), then 5 removed and 5 added.
  const QString big = disk.filePath("big");
  MusicRoots bigRoots;
  bigRoots.AddRow({"Big", big, true});
  HashTarget bigLibrary;
  for (int i = 0; i < 100000; ++i) {
    const QString folder = big + QString("/Artist %1/Album %2").arg(i / 200).arg(i / 10);
    if (i % 10 == 0) QDir().mkpath(folder);
    const QString path = folder + QString("/%1.mp3").arg(i % 10);
    QFile(path).open(QIODevice::WriteOnly);
    bigLibrary.AddSong("", "", std::make_shared<TSong>("t", "a", "b", path, "", "", "", "Big", 0, 0), false);
  }
  for (int i = 0; i < 5; ++i) {
    QFile::remove(big + QString("/Artist %1/Album %2/0.mp3").arg(i * 100).arg(i * 2000));
    QFile::copy(templatePath, big + QString("/Artist 0/Album 7/new%1.mp3").arg(i));
  }
  ImportState bigState;
  bigState.libraryComplete = true;
  LibraryScanHooks bigHooks = hooks;
  bigHooks.createSong = [&](const QString& path, const QString& root, const QString& name) {
    SongFileContext c;
    c.rootPaths = {big};
    c.rootNames = {"Big"};
    return CreateSongFromFile(path, root, name, c);
  };
  // The floor: a bare listing of the same folders, every entry's name read.
  // Each walk runs three times, alternating, and the best counts: the
  // machine may be shared.
  double bareWalk = 1e300;
  double scannerWalk = 1e300;
  int bareEntries = 0;
  int walkedBig = 0;
  for (int round = 0; round < 3; ++round) {
    t.restart();
    bareEntries = 0;
    for (QDirIterator it(big, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
         it.hasNext();) {
      it.next();
      ++bareEntries;
    }
    bareWalk = std::min(bareWalk, ms(t));
    t.restart();
    walkedBig = 0;
    TFileScannerThread::Walk(
        {big}, TFileScannerThread::MediaMasks(), noStop, [&](const QString&, const QString&) { ++walkedBig; },
        nullptr, TFileScannerThread::Listing::Once);
    scannerWalk = std::min(scannerWalk, ms(t));
  }
  std::printf("the scanner's walk of the same tree, each folder listed once: %.0f ms (%d files)\n",
              scannerWalk, walkedBig);
  // Each round refreshes a fresh copy of the library, so every round finds
  // the same 10 changes; the best round counts.
  double refreshTime = 1e300;
  int refreshedSongs = 0;
  for (int round = 0; round < 3; ++round) {
    HashTarget copy = bigLibrary;
    ImportState copyState;
    copyState.libraryComplete = true;
    LibraryScan refresh(copy, copyState, bigRoots, bigHooks);
    t.restart();
    runScan(refresh, "Refresh_All");
    refreshTime = std::min(refreshTime, ms(t));
    refreshedSongs = int(copy.songs.size());
  }
  std::printf(
      "refresh of 100,000 known songs with 10 changes: %.0f ms (library now %d songs); "
      "bare walk %.0f ms (%d entries); ratio %.2f\n",
      refreshTime, refreshedSongs, bareWalk, bareEntries, refreshTime / bareWalk);
  return 0;
}
