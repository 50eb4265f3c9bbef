// Folder scanning: a rebuild of 5,000 small tagged files with 1, 2, 4, 8 and
// one tag reader a core, against walking and reading their tags on one thread
// (warm cache), and a refresh of 100,000 known songs with 10 changes against
// bare listings of the same tree (the headline: its ratio to the bare readdir
// walk of the same rounds, wall and CPU). A plain timing tool: run it by hand
// ("library_scan_bench [scan|refresh]", under taskset for a core count), it
// prints milliseconds.

#include <dirent.h>
#include <sys/resource.h>

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QHash>
#include <QStringBuilder>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "core/ProcessValues.h"
#include "core/TSong.h"
#include "library/ImportState.h"
#include "library/LibraryCategories.h"
#include "library/LibraryScan.h"
#include "library/LibraryTarget.h"
#include "library/MusicRoots.h"
#include "library/ScanSongCreatorCall.h"
#include "library/SongFromFile.h"
#include "library/TFileScannerThread.h"
#include "library/TagAccess.h"
#include "library/WalkedFilesCall.h"
#include "tests/library/FakeScanPartners.h"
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

// CPU time of the whole process (every thread), in milliseconds: what a
// rebuild spends beyond the floor's CPU time is the price of its threads.
double cpuMs() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto toMs = [](const timeval& v) { return double(v.tv_sec) * 1e3 + double(v.tv_usec) / 1e3; };
  return toMs(usage.ru_utime) + toMs(usage.ru_stime);
}

struct Timing {
  double wall = 1e300;  // best of the rounds
  double cpu = 0;       // of that best round
  void keep(double w, double c) {
    if (w < wall) {
      wall = w;
      cpu = c;
    }
  }
};

void runScan(LibraryScan& scan, const QString& mode) {
  QEventLoop loop;
  QObject::connect(&scan, &LibraryScan::ScanFinished, &loop, &QEventLoop::quit);
  if (scan.FindSongs(mode)) loop.exec();
}

// Every entry of every folder below folder, the way the scanner lists them
// (readdir and the entry's own type), names read as bytes: the floor of any
// walk over this tree.
int listTree(const QByteArray& folder) {
  DIR* dir = ::opendir(folder.constData());
  if (!dir) return 0;
  int entries = 0;
  std::vector<QByteArray> below;
  while (const dirent* entry = ::readdir(dir)) {
    const char* name = entry->d_name;
    if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0))) continue;
    ++entries;
    if (entry->d_type == DT_DIR) below.push_back(folder + '/' + name);
  }
  ::closedir(dir);
  for (const QByteArray& sub : below) entries += listTree(sub);
  return entries;
}

// Every round's figures, for medians: a shared machine slows some rounds.
struct Rounds {
  std::vector<double> wall, cpu;
  void add(double w, double c) {
    wall.push_back(w);
    cpu.push_back(c);
  }
};

double median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const size_t middle = values.size() / 2;
  return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// The median of the rounds' ratios of a to b: each round measures both
// close together, so a busy moment slows both.
double medianRatio(const std::vector<double>& a, const std::vector<double>& b) {
  std::vector<double> ratios;
  for (size_t i = 0; i < a.size() && i < b.size(); ++i) ratios.push_back(a[i] / b[i]);
  return median(ratios);
}

constexpr int kRounds = 5;
}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QTemporaryDir data;
  DATADIR = data.path();
  QTemporaryDir disk;
  // "scan" or "refresh" measures only that figure; both by default.
  const QString only = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
  const bool runFirstScan = only.isEmpty() || only == QLatin1String("scan");
  const bool runRefresh = only.isEmpty() || only == QLatin1String("refresh");

  // 5,000 tagged one-second MP3 files, 10 per album folder.
  const QString small = disk.filePath("small");
  const QString templatePath = disk.filePath("template.mp3");
  fixtures::writeAudioFile(templatePath, 1);
  TSong model("Night Drive", "The Lamps", "Coastline", templatePath, "Pop", "1998", "3", "Small", 0, 0);
  WriteTags(model);
  QFile templateFile(templatePath);
  templateFile.open(QIODevice::ReadOnly);
  const QByteArray tagged = templateFile.readAll();
  for (int i = 0; i < 5000; ++i) {
    const QString folder = small + QString("/Artist %1/Album %2").arg(i / 100).arg(i / 10);
    if (i % 10 == 0) QDir().mkpath(folder);
    const QString path = folder + QString("/%1 Song.mp3").arg(i % 10 + 1, 2, 10, QChar('0'));
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(tagged);
  }
  SongFileContext context;
  context.rootPaths = {small};
  context.rootNames = {"Small"};

  QElapsedTimer t;
  MusicRoots roots;
  roots.AddRow({"Small", small, true});
  // The layout the player files songs in; nothing outside the library is reached.
  FakeScanPartners partners;
  partners.sortMode = kSortArtistAlbumCovers;
  ScanSongCreatorCall createSong(
      [&](const QString& path, const QString& root, const QString& name, const std::atomic<bool>&) {
        return CreateSongFromFile(path, root, name, context);
      });
  std::atomic<bool> noStop{false};
  if (runFirstScan) {
    // Rounds alternate the floor and the rebuilds, and the best of each
    // counts: the machine may be shared.
    const std::vector<int> readerCounts = {1, 2, 4, 8, QThread::idealThreadCount()};
    Timing floor;
    std::vector<Timing> rebuilds(readerCounts.size());
    int walked = 0;
    int made = 0;
    int filed = 0;
    for (int round = 0; round < kRounds; ++round) {
      double cpu = cpuMs();
      t.restart();
      walked = 0;
      made = 0;
      WalkedFilesCall readTags([&](const QString& root, const QString& folder, QStringView name) {
        ++walked;
        made += CreateSongFromFile(folder % name, root, "Small", context) ? 1 : 0;
      });
      TFileScannerThread::Walk({small}, TFileScannerThread::MediaMasks(), noStop, readTags, nullptr);
      floor.keep(ms(t), cpuMs() - cpu);
      for (size_t i = 0; i < readerCounts.size(); ++i) {
        HashTarget rebuilt;
        ImportState rebuiltState;
        LibraryScan scan(rebuilt, rebuiltState, roots, partners, createSong);
        scan.SetTagReaders(readerCounts[i]);
        cpu = cpuMs();
        t.restart();
        runScan(scan, "All");
        rebuilds[i].keep(ms(t), cpuMs() - cpu);
        filed = int(rebuilt.songs.size());
      }
    }
    std::printf(
        "first scan of 5,000 tagged files, %d cores, best of %d rounds: floor (walk + tags, one thread) "
        "%.0f ms, cpu %.0f ms (%d files, %d songs)\n",
        QThread::idealThreadCount(), kRounds, floor.wall, floor.cpu, walked, made);
    for (size_t i = 0; i < readerCounts.size(); ++i) {
      std::printf(
          "  rebuild with %d tag readers: %.0f ms, cpu %.0f ms (%d songs); %.2fx faster than the floor\n",
          readerCounts[i], rebuilds[i].wall, rebuilds[i].cpu, filed, floor.wall / rebuilds[i].wall);
    }
  }
  if (!runRefresh) return 0;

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
  ScanSongCreatorCall bigCreateSong(
      [&](const QString& path, const QString& root, const QString& name, const std::atomic<bool>&) {
        SongFileContext c;
        c.rootPaths = {big};
        c.rootNames = {"Big"};
        return CreateSongFromFile(path, root, name, c);
      });
  // The floors: bare listings of the same folders, every entry's name read,
  // once through QDirIterator and once through readdir on one thread as the
  // scanner lists. Each round runs every walk and then a refresh of a fresh
  // copy of the library (so every round finds the same 10 changes); the
  // medians of the rounds count, and the headline is the refresh against the
  // bare readdir walk of the same rounds.
  Rounds qtWalk, readdirWalk, scannerWalk, refresh;
  int qtEntries = 0;
  int readdirEntries = 0;
  int walkedBig = 0;
  int refreshedSongs = 0;
  const QByteArray bigBytes = QFile::encodeName(big);
  for (int round = 0; round < kRounds; ++round) {
    double cpu = cpuMs();
    t.restart();
    qtEntries = 0;
    for (QDirIterator it(big, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
         it.hasNext();) {
      it.next();
      ++qtEntries;
    }
    qtWalk.add(ms(t), cpuMs() - cpu);
    cpu = cpuMs();
    t.restart();
    readdirEntries = listTree(bigBytes);
    readdirWalk.add(ms(t), cpuMs() - cpu);
    cpu = cpuMs();
    t.restart();
    walkedBig = 0;
    WalkedFilesCall count([&](const QString&, const QString&, QStringView) { ++walkedBig; });
    TFileScannerThread::Walk({big}, TFileScannerThread::MediaMasks(), noStop, count, nullptr,
                             TFileScannerThread::Listing::Once);
    scannerWalk.add(ms(t), cpuMs() - cpu);

    HashTarget copy = bigLibrary;
    // Copied here, not at the refresh's first change inside the timing.
    copy.songs.detach();
    ImportState copyState;
    copyState.libraryComplete = true;
    LibraryScan scan(copy, copyState, bigRoots, partners, bigCreateSong);
    cpu = cpuMs();
    t.restart();
    runScan(scan, "Refresh_All");
    refresh.add(ms(t), cpuMs() - cpu);
    refreshedSongs = int(copy.songs.size());
  }
  const auto line = [&](const char* what, const Rounds& rounds, const char* count) {
    std::printf("  %s: %.0f ms, cpu %.0f ms%s; %.2fx the bare readdir walk, cpu %.2fx\n", what,
                median(rounds.wall), median(rounds.cpu), count, medianRatio(rounds.wall, readdirWalk.wall),
                medianRatio(rounds.cpu, readdirWalk.cpu));
  };
  std::printf("refresh of 100,000 known songs with 10 changes, %d cores, medians of %d rounds:\n",
              QThread::idealThreadCount(), kRounds);
  std::printf("  REFRESH %.2fx THE BARE READDIR WALK (wall), CPU %.2fx\n",
              medianRatio(refresh.wall, readdirWalk.wall), medianRatio(refresh.cpu, readdirWalk.cpu));
  std::printf("  bare walk, readdir, one thread: %.0f ms, cpu %.0f ms (%d entries)\n",
              median(readdirWalk.wall), median(readdirWalk.cpu), readdirEntries);
  line("bare walk, QDirIterator", qtWalk, qPrintable(QString(" (%1 entries)").arg(qtEntries)));
  line("the scanner's walk, each folder listed once", scannerWalk,
       qPrintable(QString(" (%1 files)").arg(walkedBig)));
  line("refresh", refresh, qPrintable(QString(" (library now %1 songs)").arg(refreshedSongs)));
  return 0;
}
