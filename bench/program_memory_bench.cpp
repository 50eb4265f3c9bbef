// Memory of the real player with a large library: the player is started headless on
// a generated catalogue (one song, then each --songs count) and its resident set is
// read from the system while it runs, from the start to a minute after. Printed for
// each library: the time to the ready state, the resident set at ready, 10 s, 30 s
// and the end, how much it grew after ready, the bytes a song costs over the one-song
// library, and where the memory lies at the end by the kind of mapping:
//   main heap        the UI thread's allocations: the browse tree, the lists, the
//                    song list and queue, the file-name index, the cover cache;
//   thread arenas    the heaps of the worker threads (import, scan, covers): what they
//                    keep after their work is free memory the allocator holds;
//   song slabs       the song records and their texts, carved by the import;
//   other anonymous  thread stacks, large blocks, the pictures of the window;
//   files            the program, its libraries, fonts and anything else mapped.
// It then ends the player with SIGTERM, times the exit (which writes the library) and
// checks that the library written is the one read: byte for byte where the shape
// is written back in the order generated, else as the same set of lines.
// The floor each figure is set against: the bytes of the texts a song holds, the
// generated library file's size a song.
// A plain measuring tool: run it by hand, pinned to the cores to measure on.
//
//   program_memory_bench [--songs N]... [--seconds S]
//                        [--shape albums|two-song-albums|many-folders]... [player binary]
//   (default: --songs 100000 --songs 1000000 --seconds 60 --shape albums)

#include <signal.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "bench/GeneratedCatalogue.h"
#include "bench/HeadlessPlayerEnvironment.h"
#include "bench/ReadyByRemotePort.h"

namespace {

constexpr qint64 kArenaBytes = 64LL << 20;  // glibc's heap of a thread arena, aligned to its size
constexpr qint64 kSlabBytes = 4LL << 20;    // a song slab, aligned to its size

struct Sample {
  qint64 ms;
  qint64 residentKb;
};

// Resident kB of each kind of mapping (see the top of the file).
struct Breakdown {
  qint64 mainHeap = 0, threadArenas = 0, songSlabs = 0, otherAnonymous = 0, files = 0;
  qint64 total() const { return mainHeap + threadArenas + songSlabs + otherAnonymous + files; }
};

qint64 residentKb(qint64 pid) {
  QFile status(QStringLiteral("/proc/%1/status").arg(pid));
  if (!status.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').value(0).toLongLong();
  return 0;
}

Breakdown breakdown(qint64 pid) {
  QFile smaps(QStringLiteral("/proc/%1/smaps").arg(pid));
  Breakdown result;
  if (!smaps.open(QIODevice::ReadOnly)) return result;
  struct Mapping {
    quint64 start, end;
    QByteArray perms, path;
    qint64 rssKb = 0;
  };
  std::vector<Mapping> mappings;
  for (const QByteArray& line : smaps.readAll().split('\n')) {
    const int dash = line.indexOf('-');
    const int space = line.indexOf(' ');
    if (dash > 0 && space > dash && dash < 17 && !line.endsWith(" kB")) {
      const QList<QByteArray> fields = line.simplified().split(' ');
      Mapping mapping;
      mapping.start = line.left(dash).toULongLong(nullptr, 16);
      mapping.end = line.mid(dash + 1, space - dash - 1).toULongLong(nullptr, 16);
      mapping.perms = fields.value(1);
      mapping.path = fields.size() > 5 ? fields.mid(5).join(' ') : QByteArray();
      mappings.push_back(mapping);
    } else if (line.startsWith("Rss:") && !mappings.empty()) {
      mappings.back().rssKb = line.mid(4).trimmed().split(' ').value(0).toLongLong();
    }
  }
  for (size_t i = 0; i < mappings.size(); ++i) {
    const Mapping& m = mappings[i];
    const qint64 size = qint64(m.end - m.start);
    const bool reservedAfter = i + 1 < mappings.size() && mappings[i + 1].start == m.end &&
                               mappings[i + 1].perms == "---p" && mappings[i + 1].path.isEmpty();
    if (m.path == "[heap]")
      result.mainHeap += m.rssKb;
    else if (!m.path.isEmpty() && !m.path.startsWith('['))
      result.files += m.rssKb;
    else if (m.path.isEmpty() && m.start % kArenaBytes == 0 && (reservedAfter || size == kArenaBytes))
      result.threadArenas += m.rssKb;
    else if (m.path.isEmpty() && size == kSlabBytes && m.start % kSlabBytes == 0)
      result.songSlabs += m.rssKb;
    else
      result.otherAnonymous += m.rssKb;
  }
  return result;
}

struct Run {
  bool ok = false;
  qint64 readyMs = -1;
  qint64 atReadyKb = 0, at10Kb = 0, at30Kb = 0, atEndKb = 0;
  Breakdown ready, end;
  qint64 exitMs = 0;
  qint64 libraryBytes = 0;
  bool libraryKept = false;
};

// The library's lines in order, for a shape not written back in the order generated.
QList<QByteArray> sortedLines(const QByteArray& library) {
  QList<QByteArray> lines = library.split('\n');
  std::sort(lines.begin(), lines.end());
  return lines;
}

qint64 sampleAt(const std::vector<Sample>& samples, qint64 ms) {
  qint64 best = 0;
  for (const Sample& sample : samples)
    if (sample.ms <= ms) best = sample.residentKb;
  return best;
}

Run runPlayer(const QString& binary, qint64 songs, int seconds, CatalogueShape shape) {
  Run run;
  QTemporaryDir data;
  if (!WriteGeneratedCatalogue(data.path(), songs, shape)) return run;
  QFile original(data.filePath(QStringLiteral("Library.db")));
  if (!original.open(QIODevice::ReadOnly)) return run;
  const QByteArray read = original.readAll();
  original.close();
  run.libraryBytes = read.size();
  const int port = RemotePortForBench();
  QFile settings(data.filePath(QStringLiteral("TheQorvane.ini")));
  if (!settings.open(QIODevice::Append) || settings.write(RemotePortSettings(port)) <= 0) return run;
  settings.close();

  QProcess player;
  player.setProcessEnvironment(HeadlessPlayerEnvironment(data.path()));
  QElapsedTimer clock;
  clock.start();
  player.start(binary, {});
  if (!player.waitForStarted(20000)) return run;
  const qint64 pid = player.processId();
  std::vector<Sample> samples;
  while (clock.elapsed() < seconds * 1000LL && player.state() == QProcess::Running) {
    if (run.readyMs < 0 && ListeningOn(port)) {
      run.readyMs = clock.elapsed();
      run.ready = breakdown(pid);
    }
    samples.push_back({clock.elapsed(), residentKb(pid)});
    // Finely until ready, then a sample a tenth of a second.
    QThread::msleep(run.readyMs < 0 ? 10 : 100);
  }
  if (qEnvironmentVariableIsSet("QORVANE_BENCH_TRACE"))
    std::fprintf(stderr, "%zu samples, state %d, last %lld kB\n", samples.size(), int(player.state()),
                 samples.empty() ? 0 : samples.back().residentKb);
  run.atEndKb = residentKb(pid);
  run.end = breakdown(pid);
  QElapsedTimer exit;
  exit.start();
  player.terminate();
  if (!player.waitForFinished(120000)) return run;
  run.exitMs = exit.elapsed();

  run.atReadyKb = sampleAt(samples, run.readyMs);
  run.at10Kb = sampleAt(samples, run.readyMs + 10000);
  run.at30Kb = sampleAt(samples, run.readyMs + 30000);
  QFile written(data.filePath(QStringLiteral("Library.db")));
  const QByteArray back = written.open(QIODevice::ReadOnly) ? written.readAll() : QByteArray();
  run.libraryKept = CatalogueRoundTrips(shape) ? back == read : sortedLines(back) == sortedLines(read);
  run.ok = run.readyMs >= 0;
  return run;
}

double mb(qint64 kb) { return kb / 1024.0; }

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  QList<qint64> counts;
  QList<CatalogueShape> shapes;
  int seconds = 60;
  QString binary = QDir(application.applicationDirPath()).filePath(QStringLiteral("../bin/TheQorvane"));
  const QStringList arguments = application.arguments().mid(1);
  for (int i = 0; i < arguments.size(); ++i) {
    if (arguments[i] == QStringLiteral("--songs") && i + 1 < arguments.size())
      counts << arguments[++i].toLongLong();
    else if (arguments[i] == QStringLiteral("--seconds") && i + 1 < arguments.size())
      seconds = arguments[++i].toInt();
    else if (arguments[i] == QStringLiteral("--shape") && i + 1 < arguments.size()) {
      CatalogueShape shape;
      if (!ParseCatalogueShape(arguments[++i], &shape)) {
        std::fprintf(stderr, "No shape %s\n", qPrintable(arguments[i]));
        return 1;
      }
      shapes << shape;
    } else
      binary = arguments[i];
  }
  if (counts.isEmpty()) counts = {100000, 1000000};
  if (shapes.isEmpty()) shapes = {CatalogueShape::kAlbumsOfTen};
  if (!QFileInfo(binary).isExecutable()) {
    std::fprintf(stderr, "No player at %s\n", qPrintable(binary));
    return 1;
  }
  std::printf("cores: %d; the resident set %d s after the start\n", QThread::idealThreadCount(), seconds);
  const Run one = runPlayer(binary, 1, seconds, CatalogueShape::kAlbumsOfTen);
  if (!one.ok) return 1;
  std::printf("1 song: %.0f MB at the end\n", mb(one.atEndKb));
  int failures = 0;
  for (const CatalogueShape shape : shapes) {
    std::printf("shape %s\n", CatalogueShapeName(shape));
    for (const qint64 songs : counts) {
      const Run run = runPlayer(binary, songs, seconds, shape);
      if (!run.ok) {
        std::printf("%lld songs: the player did not reach the ready state\n", songs);
        ++failures;
        continue;
      }
      const double perSong = (run.atEndKb - one.atEndKb) * 1024.0 / double(songs);
      const double growth = run.atReadyKb ? 100.0 * (run.atEndKb - run.atReadyKb) / run.atReadyKb : 0.0;
      std::printf("%lld songs: ready %lld ms after the start (the remote port listening)\n", songs,
                  run.readyMs);
      std::printf(
          "  resident: at ready %.0f MB, ready + 10 s %.0f MB, ready + 30 s %.0f MB, at %d s %.0f MB\n",
          mb(run.atReadyKb), mb(run.at10Kb), mb(run.at30Kb), seconds, mb(run.atEndKb));
      std::printf("  grows %.1f %% from ready to %d s (goal < 5 %%)%s\n", growth, seconds,
                  growth < 5 ? "" : "  not met");
      const double floor = double(run.libraryBytes) / double(songs);
      std::printf(
          "  bytes a song over one song: %.0f (goal <= 400)%s; %.2f x the floor, the %.0f bytes\n"
          "  of its texts (the library file's size a song)\n",
          perSong, perSong <= 400 ? "" : "  not met", perSong / floor, floor);
      const Breakdown& a = run.end;
      const Breakdown& b = one.end;
      const Breakdown& r = run.ready;
      std::printf("  at %d s, MB (over one song, bytes a song; grown since ready, MB):\n", seconds);
      const struct {
        const char* name;
        qint64 kb, oneKb, readyKb;
      } rows[] = {{"main heap", a.mainHeap, b.mainHeap, r.mainHeap},
                  {"thread arenas", a.threadArenas, b.threadArenas, r.threadArenas},
                  {"song slabs", a.songSlabs, b.songSlabs, r.songSlabs},
                  {"other anonymous", a.otherAnonymous, b.otherAnonymous, r.otherAnonymous},
                  {"files", a.files, b.files, r.files},
                  {"total", a.total(), b.total(), r.total()}};
      for (const auto& row : rows)
        std::printf("    %-16s %8.1f  (%+8.1f, %5.0f; %+7.1f)\n", row.name, mb(row.kb),
                    mb(row.kb - row.oneKb), (row.kb - row.oneKb) * 1024.0 / double(songs),
                    mb(row.kb - row.readyKb));
      std::printf(
          "  grown since ready, what it is: the playlist manager's table (its song list and a 4-byte rank\n"
          "  a song: other anonymous and a thread arena), the cover walk's answers (a 16-byte key a "
          "coverless\n"
          "  file in its arena, while the walk goes on), and program code and fonts first used (files);\n"
          "  the folder listings the walk keeps are capped at 200,000 names. Fallen since ready: the free\n"
          "  memory of the start (the import's and the copy into \"All\"), which the playlist table's fill\n"
          "  and the cover walk hand back to the system when they end\n");
      std::printf("  SIGTERM to exit, library written: %lld ms (goal for 1,000,000 songs <= 2000 ms)\n",
                  run.exitMs);
      std::printf("  library written at exit %s the one read: %s\n",
                  CatalogueRoundTrips(shape) ? "byte for byte" : "line for line (sorted)",
                  run.libraryKept ? "yes" : "NO");
      if (!run.libraryKept) ++failures;
      std::fflush(stdout);
    }
  }
  return failures == 0 ? 0 : 1;
}
