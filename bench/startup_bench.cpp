// The time from the player's process start to "Form Show done" and to the
// ready state (import state 2), with an empty library and with generated
// catalogues (bench/GeneratedCatalogue.h), on the "No sound" device, headless;
// read from the log's time stamps. It splits the way into its stages, each as
// the median time from the process start to a log line, and prints the ready
// time against its floor: the bare parse of the same Library.db in this
// process, in the same run (mapping the file, cutting it into lines and
// finding every field separator, one thread), as library_file_bench's floor.
// The two-song albums are started from their file as generated and from the
// file the player itself wrote at the exit of a first run, as a venue's player
// starts every day. Each start is ended with SIGTERM, timing the exit that
// writes the library.
// A plain timing tool: run it by hand from build/bench, it prints milliseconds.
//
//   startup_bench [--shape albums|two-song-albums|many-folders]... [--songs N]...
//                 [--runs N] [player binary [second player binary]]
//
// Without --shape: the empty library, 100,000 songs in albums of ten and in
// two-song albums, then each --songs count (default 1,000,000) in albums of
// ten. With --shape: each shape at each --songs count (default 100,000). With
// two binaries their runs take turns (A, B, A, B...), so both see the same
// load on a shared machine.

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <iterator>
#include <vector>

#include "bench/GeneratedCatalogue.h"
#include "bench/HeadlessPlayerEnvironment.h"
#include "bench/PlayerBinaries.h"
#include "bench/PlayerLogTimes.h"
#include "bench/ProcessSample.h"
#include "bench/ReadyByRemotePort.h"
#include "core/ProcessValues.h"
#include "library/LibraryFile.h"

namespace {

constexpr int kTimeoutMs = 20000;
// After the ready state the player runs on a little, as a venue's would, before the SIGTERM.
constexpr int kUpAfterReadyMs = 300;

// The stages of a start with a library, in the order they happen.
struct Stage {
  const char* logText;
  const char* name;
};
constexpr Stage kStages[] = {
    {"#####", "first log line (libraries loaded, application made)"},
    {"Main: Done", "main window constructed"},
    {"Form Show done", "first showing done"},
    {"ImportLibrary: Songs in library", "import begins filing"},
    {"ImportLibrary: Done", "import done, state 1"},
    {"checkImportState: Import state 1", "tick sees state 1"},
    {"checkImportState: Library sorted", "library sorted"},
    {"checkImportState: Libraries shown", "libraries shown"},
    {"Application Ready", "ready, state 2"},
};
constexpr size_t kReadyStage = std::size(kStages) - 1;

// Starts the player on a data folder and ends it once it has been ready a
// moment (or after upMs at most); at its exit it writes the log and the
// library file. exitMs: the time from SIGTERM to its end. readyMs: when the
// remote port began listening, the ready state seen from outside (a large
// library's log may have dropped its start by the exit), or -1. readyCpuMs:
// the CPU time of every thread of the player by then (the launcher becomes
// the player), a figure a busy machine disturbs far less than the wall time.
bool runPlayer(const QString& binary, const QString& data, int upMs, double* exitMs = nullptr,
               double* readyMs = nullptr, double* readyCpuMs = nullptr) {
  const int port = RemotePortForBench();
  QFile settings(QDir(data).filePath(QStringLiteral("TheQorvane.ini")));
  if (!settings.open(QIODevice::Append) || settings.write(RemotePortSettings(port)) <= 0) return false;
  settings.close();
  QProcess player;
  player.setProcessEnvironment(HeadlessPlayerEnvironment(data));
  QElapsedTimer clock;
  clock.start();
  player.start(binary, {});
  if (!player.waitForStarted(kTimeoutMs)) return false;
  double listening = -1;
  while (clock.elapsed() < upMs) {
    if (listening < 0 && ListeningOn(port)) {
      listening = double(clock.nsecsElapsed()) / 1e6;
      if (readyCpuMs) *readyCpuMs = ProcessSampling::CpuSeconds(int(player.processId())) * 1000;
      upMs = std::min<qint64>(upMs, clock.elapsed() + kUpAfterReadyMs);
    }
    QThread::msleep(5);
  }
  if (readyMs) *readyMs = listening;
  QElapsedTimer exit;
  exit.start();
  player.terminate();
  const bool ended = player.waitForFinished(kTimeoutMs * 3);
  if (exitMs) *exitMs = double(exit.nsecsElapsed()) / 1e6;
  return ended;
}

// The floor: the bare parse of the library file, in milliseconds.
double bareParseMs(const QString& libraryPath) {
  QElapsedTimer clock;
  clock.start();
  QFile file(libraryPath);
  if (!file.open(QIODevice::ReadOnly)) return 0;
  const uchar* mapped = file.map(0, file.size());
  if (mapped == nullptr) return 0;
  LibraryFile::LineReader reader(QByteArray::fromRawData(reinterpret_cast<const char*>(mapped), file.size()));
  qsizetype fields = 0;
  QString line;
  while (reader.Next(line)) {
    for (qsizetype at = 0; (at = line.indexOf(kFieldSeparator, at)) >= 0; at += 3) ++fields;
  }
  const double ms = double(clock.nsecsElapsed()) / 1e6;
  return fields > 0 ? ms : 0;
}

// What one player binary gave on one library.
struct Figures {
  std::vector<double> toShown, toReady, firstLineToReady, toListening, toExit, cpuToListening;
  std::vector<std::vector<double>> toStage = std::vector<std::vector<double>>(std::size(kStages));
};

// One start of the player on a copy of the library in source; false when the player failed.
bool measureOnce(const QString& binary, const QTemporaryDir& source, bool songs, int upMs, Figures& figures) {
  QTemporaryDir data;
  if (songs) {
    for (const QString& file : {QStringLiteral("Library.db"), QStringLiteral("TheQorvane.ini")}) {
      if (!QFile::copy(source.filePath(file), data.filePath(file))) return false;
    }
  }
  const QDateTime started = QDateTime::currentDateTime();
  double exitMs = 0;
  double listeningMs = -1;
  double cpuMs = 0;
  if (!runPlayer(binary, data.path(), upMs, &exitMs, &listeningMs, &cpuMs)) return false;
  figures.toExit.push_back(exitMs);
  if (listeningMs >= 0) {
    figures.toListening.push_back(listeningMs);
    figures.cpuToListening.push_back(cpuMs);
  }
  QFile logFile(data.filePath(QStringLiteral("log.sil")));
  if (!logFile.open(QIODevice::ReadOnly)) return true;
  const QByteArray log = logFile.readAll();
  // A log that dropped its start within its cap tells nothing of the start:
  // the remote port's figure stands alone then.
  const QDateTime first = LoggedAt(log, kStages[0].logText);
  if (!first.isValid()) return true;
  const QDateTime shown = LoggedAt(log, "Form Show done");
  const QDateTime ready = LoggedAt(log, kStages[kReadyStage].logText);
  if (shown.isValid()) figures.toShown.push_back(double(started.msecsTo(shown)));
  if (ready.isValid()) {
    figures.toReady.push_back(double(started.msecsTo(ready)));
    figures.firstLineToReady.push_back(double(first.msecsTo(ready)));
  }
  for (size_t i = 0; i < std::size(kStages); ++i) {
    const QDateTime at = LoggedAt(log, kStages[i].logText);
    if (at.isValid()) figures.toStage[i].push_back(double(started.msecsTo(at)));
  }
  return true;
}

void print(const QString& binary, const QByteArray& name, const Figures& figures, bool songs,
           double floorMs) {
  const QByteArray who = QFileInfo(binary).absoluteFilePath().toUtf8();
  std::printf("%s (%s):\n", name.constData(), who.constData());
  std::printf("  start to \"Form Show done\": median %.0f ms of %zu runs\n", Median(figures.toShown),
              figures.toShown.size());
  const double ready = Median(figures.toReady);
  std::printf("  start to ready state, import state 2: median %.0f ms of %zu runs", ready,
              figures.toReady.size());
  if (songs && floorMs > 0) std::printf(", %.1f x the bare parse (%.0f ms)", ready / floorMs, floorMs);
  std::printf("\n  first log line to ready: median %.0f ms\n", Median(figures.firstLineToReady));
  std::printf(
      "  start to the remote port listening, the ready state seen from outside: median %.0f ms of %zu runs\n",
      Median(figures.toListening), figures.toListening.size());
  std::printf("  CPU time of the player's threads by then: median %.0f ms\n", Median(figures.cpuToListening));
  std::printf("  SIGTERM to exit, library and log written: median %.0f ms\n", Median(figures.toExit));
  if (!songs || figures.toStage[0].empty()) return;
  double before = 0;
  for (size_t i = 0; i < std::size(kStages); ++i) {
    if (figures.toStage[i].empty()) {
      std::printf("  %-52s not reached within the runs\n", kStages[i].name);
      continue;
    }
    const double at = Median(figures.toStage[i]);
    std::printf("  %-52s median %5.0f ms (+%4.0f)\n", kStages[i].name, at, i == 0 ? at : at - before);
    before = at;
  }
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  QStringList binaries;
  QList<qint64> counts;
  std::vector<CatalogueShape> shapes;
  int runs = 7;
  const QStringList arguments = application.arguments().mid(1);
  for (int i = 0; i < arguments.size(); ++i) {
    const bool hasValue = i + 1 < arguments.size();
    if (arguments[i] == QStringLiteral("--songs") && hasValue) {
      counts << arguments[++i].toLongLong();
    } else if (arguments[i] == QStringLiteral("--runs") && hasValue) {
      runs = std::max(1, arguments[++i].toInt());
    } else if (arguments[i] == QStringLiteral("--shape") && hasValue) {
      CatalogueShape shape;
      if (!ParseCatalogueShape(arguments[++i], &shape)) {
        std::fprintf(stderr, "Unknown shape %s (albums, two-song-albums, many-folders)\n",
                     qPrintable(arguments[i]));
        return 1;
      }
      shapes.push_back(shape);
    } else {
      binaries << arguments[i];
    }
  }
  if (!ResolvePlayerBinaries(binaries, application.applicationDirPath())) return 1;
  std::printf("cores: %d; floor: the bare parse of the same Library.db in this process, one thread\n",
              QThread::idealThreadCount());
  struct Library {
    bool songs;
    CatalogueShape shape;
    qint64 count;
    bool writtenByPlayer;  // started from the file the player wrote at the exit of a first run
  };
  std::vector<Library> libraries;
  if (shapes.empty()) {
    libraries = {{false, CatalogueShape::kAlbumsOfTen, 0, false},
                 {true, CatalogueShape::kAlbumsOfTen, 100000, false},
                 {true, CatalogueShape::kTwoSongAlbums, 100000, false},
                 {true, CatalogueShape::kTwoSongAlbums, 100000, true}};
    for (const qint64 count : counts.isEmpty() ? QList<qint64>{1000000} : counts)
      libraries.push_back({true, CatalogueShape::kAlbumsOfTen, count, false});
  } else {
    for (const CatalogueShape shape : shapes) {
      for (const qint64 count : counts.isEmpty() ? QList<qint64>{100000} : counts)
        libraries.push_back({true, shape, count, false});
    }
  }
  for (const Library& library : libraries) {
    QByteArray name = library.songs
                          ? QByteArray::number(library.count) + " songs, " + CatalogueShapeName(library.shape)
                          : QByteArray("empty library");
    if (library.writtenByPlayer) name += ", from the file the player wrote";
    // Time enough to come up at most, also on a busy machine (a start ends
    // once ready): 10 s, and 30 s more a million songs.
    const int upMs = library.songs ? 10000 + int(library.count * 3 / 100) : 1500;
    QTemporaryDir source;
    if (library.songs && !WriteGeneratedCatalogue(source.path(), library.count, library.shape)) return 1;
    if (library.writtenByPlayer && !runPlayer(binaries.first(), source.path(), upMs)) return 1;
    std::vector<Figures> figures(size_t(binaries.size()));
    std::vector<double> floors;
    for (int run = 0; run < runs; ++run) {
      if (library.songs) floors.push_back(bareParseMs(source.filePath(QStringLiteral("Library.db"))));
      for (int b = 0; b < binaries.size(); ++b) {
        if (!measureOnce(binaries[b], source, library.songs, upMs, figures[size_t(b)])) return 1;
      }
    }
    const double floorMs = Median(floors);
    for (int b = 0; b < binaries.size(); ++b)
      print(binaries[b], name, figures[size_t(b)], library.songs, floorMs);
    std::fflush(stdout);
  }
  return 0;
}
