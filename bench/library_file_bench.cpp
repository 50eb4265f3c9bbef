// Import and export of a 100,000-line Library.db: the time to state 1, the
// export, and the floor (reading the file and splitting its lines and fields).
// A plain timing tool: run it by hand ("library_file_bench [rounds]
// [tree-first] [plain-heap]"), it prints milliseconds. It runs as the player
// does, with its heap on huge pages (the launcher's setting), unless told
// "plain-heap". The import's [cpu] is the importing thread's own; its worker
// threads come on top. The page faults count the
// pages the import maps in ahead, a call at a time, too.

#include <sys/resource.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <random>
#include <vector>

#include "controls/TBrowseTree.h"
#include "core/ProcessValues.h"
#include "core/TSong.h"
#include "library/BrowseTreeTarget.h"
#include "library/ImportState.h"
#include "library/LibraryExport.h"
#include "library/LibraryFile.h"
#include "library/LibraryImport.h"
#include "library/LibraryTarget.h"
#include "platform/memory/HugePageHeap.h"
#include "platform/memory/MapInPages.h"
#include "tests/support/CountingSongStop.h"

namespace {
constexpr int kSongs = 100000;

// Files songs the way the browse tree's callers see it: owned in filing order.
class VectorTarget : public LibraryTarget {
 public:
  void PrepareLayout(bool, bool, bool) override {}
  int AddSubLibrary(const QString& name, int) override {
    names.push_back(name);
    return int(names.size()) - 1;
  }
  void BeginFiling(int count) override {
    // Made ready as the browse tree makes its list of all songs ready.
    songs.reserve(songs.size() + size_t(count));
    MapInPages(songs.data() + songs.size(), size_t(count) * sizeof(TSongPtr));
  }
  void AddSong(const QString&, const QString&, const TSongPtr& song, bool) override { songs.push_back(song); }
  // Takes the songs over, as the browse tree takes them into its sub-items.
  void FileSongs(const QString&, const QString&, std::span<TSongPtr> run) override {
    for (TSongPtr& song : run) songs.push_back(std::move(song));
  }
  bool RemoveSong(const QString&, const QString&, const TSongPtr&, bool) override { return false; }
  TSongPtr GetSong(const QString&) const override { return nullptr; }
  std::vector<TSongPtr> GetAllSongs() const override { return songs; }
  void BeginUpdate() override {}
  void EndUpdate() override {}
  void SortLibrary() override {}
  void ShowSubLibrary(int, bool) override {}
  void SelectFirstRow() override {}
  int SubLibraryCount() const override { return int(names.size()); }
  std::vector<const TSong*> SongsForExport() const override {
    std::vector<const TSong*> out;
    out.reserve(songs.size());
    for (const auto& s : songs) out.push_back(s.get());
    return out;
  }
  std::vector<QString> names;
  std::vector<TSongPtr> songs;
};

QByteArray generateLibrary() {
  std::mt19937 random(42);
  const char* words[] = {"Night", "Drive",  "Coast", "Lamps", "Silver", "River",  "Echo",   "Garden",
                         "Neon",  "Velvet", "Storm", "Paper", "Glass",  "Harbor", "Summer", "Ghost"};
  auto word = [&] { return QString::fromLatin1(words[random() % 16]); };
  QByteArray out;
  out.reserve(kSongs * 170);
  int song = 0;
  for (int artist = 0; song < kSongs; ++artist) {
    const QString artistName = word() + " " + word() + " " + QString::number(artist);
    const QString root = artist % 3 == 0 ? "/srv/music/Pop" : "/home/jukebox/Music";
    for (int album = 0; album < 2 && song < kSongs; ++album) {
      const QString albumName = word() + " " + word();
      for (int track = 1; track <= 10 && song < kSongs; ++track, ++song) {
        const QString title = word() + " " + word() + " " + word();
        const QString path = root + "/" + artistName + "/" + albumName + "/" +
                             QString("%1 %2.mp3").arg(track, 2, 10, QChar('0')).arg(title);
        const QString line = title + "}|{" + artistName + "}|{" + albumName + "}|{" + path + "}|{Pop}|{" +
                             QString::number(1970 + artist % 50) + "}|{" + QString::number(track) + "}|{" +
                             QString::number(song % 6) + "}|{" + QString::number(120 + song % 300) + "}|{" +
                             QString::number(song % 4 ? 20000 + song % 12000 : -1);
        out += line.toUtf8();
        out += "\r\n";
      }
    }
  }
  return out;
}

double ms(const QElapsedTimer& t) { return double(t.nsecsElapsed()) / 1e6; }

long minorFaults(int who = RUSAGE_SELF) {
  rusage usage{};
  getrusage(who, &usage);
  return usage.ru_minflt;
}

// CPU time of this thread: the machine's other load does not count.
double cpuMs() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}
}  // namespace

int main(int argc, char** argv) {
  const bool plainHeap =
      std::any_of(argv + 1, argv + argc, [](const char* a) { return !std::strcmp(a, "plain-heap"); });
  // The allocator reads its setting only as a process starts: this one starts
  // again with it.
  if (!plainHeap && HugePageHeap::SetForNextProgram()) {
    ::execv("/proc/self/exe", argv);
    std::perror("library_file_bench: unable to start again with the heap on huge pages");
  }
  QCoreApplication app(argc, argv);
  QTemporaryDir dir;
  DATADIR = dir.path();
  const QByteArray bytes = generateLibrary();
  {
    QFile file(LibraryFile::DatabasePath());
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
  }
  const char* tunables = std::getenv(HugePageHeap::kVariable);
  std::printf("Library.db: %d lines, %.1f MB; %d cores, %d import worker threads; %s=%s\n", kSongs,
              bytes.size() / 1e6, QThread::idealThreadCount(), LibraryImport::WorkerThreads(),
              HugePageHeap::kVariable, tunables ? tunables : "");

  // A number runs fewer rounds: "1" times the process's first import alone.
  // "tree-first" swaps the targets, so the first import is the player's own
  // case at its start: a fresh process filing into the browse tree.
  int rounds = 4;
  bool treeFirst = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "tree-first") == 0) {
      treeFirst = true;
    } else if (std::strcmp(argv[i], "plain-heap") != 0) {
      rounds = std::clamp(std::atoi(argv[i]), 1, 4);
    }
  }
  for (int round = 0; round < rounds; ++round) {
    QElapsedTimer t;
    t.start();
    QFile file(LibraryFile::DatabasePath());
    file.open(QIODevice::ReadOnly);
    const double floorCpu0 = cpuMs();
    const uchar* mapped = file.map(0, file.size());
    LibraryFile::LineReader reader(
        QByteArray::fromRawData(reinterpret_cast<const char*>(mapped), file.size()));
    qsizetype fields = 0;
    QString line;
    while (reader.Next(line)) {
      for (qsizetype at = 0; (at = line.indexOf(kFieldSeparator, at)) >= 0; at += 3) ++fields;
    }
    const double floor = ms(t);
    const double floorCpu = cpuMs() - floorCpu0;

    ImportState state;
    // Odd rounds file into the browse tree itself, even ones only keep the
    // songs; tree-first the other way round.
    VectorTarget vectorTarget;
    TBrowseTree tree;
    BrowseTreeTarget treeTarget(tree);
    const bool intoTree = (round % 2 == 1) != treeFirst;
    LibraryTarget& target = intoTree ? static_cast<LibraryTarget&>(treeTarget) : vectorTarget;
    LibraryImportInput input;
    input.rootPaths = {"/home/jukebox/Music", "/srv/music/Pop"};
    input.rootNames = {"Music", "Pop"};
    input.rowCaptions = {"All", "Music", "Pop"};
    CountingSongStop songStop;
    LibraryImport importer(state, target, songStop);
    t.restart();
    double cpu = cpuMs();
    const long faults = minorFaults();
    const long ownFaults = minorFaults(RUSAGE_THREAD);
    importer.ImportLibrary(input);
    const long importFaults = minorFaults() - faults;
    const long importOwnFaults = minorFaults(RUSAGE_THREAD) - ownFaults;
    const double import = ms(t);
    const double importCpu = cpuMs() - cpu;

    t.restart();
    cpu = cpuMs();
    LibraryExport::ExportLibrary(target.SongsForExport(), target.SubLibraryCount(), true);
    const double exportMs = ms(t);
    const double exportCpu = cpuMs() - cpu;
    t.restart();
    target.SortLibrary();
    const double sortMs = ms(t);
    std::printf("%s: sort %.0f ms, import page faults %ld (%ld on the importing thread)\n",
                intoTree ? "browse tree" : "songs only", sortMs, importFaults, importOwnFaults);
    std::printf(
        "round %d: floor (read + split) %.0f ms [cpu %.0f] (%lld separators), import to state %d: %.0f ms "
        "[cpu %.0f] (%d songs), export %.0f ms [cpu %.0f]\n",
        round, floor, floorCpu, (long long)fields, state.Value(), import, importCpu, importer.ImportedSongs(),
        exportMs, exportCpu);
    std::printf("round %d: import / floor %.2f (%s, goal <= 1.5)\n", round, import / floor,
                intoTree ? "browse tree" : "songs only");
  }
  return 0;
}
