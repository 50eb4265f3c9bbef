// The time from the player's process start to "Form Show done" and to the
// ready state (import state 2), with an empty library and with libraries of
// 100,000 songs (a usual one and a hard case), on the "No sound" device,
// headless; read from the log's time stamps. The hard case is started from
// its file as generated, and from the file the player itself wrote at the
// exit of a first run, as a venue's player starts every day. With a library
// it also splits the way into its stages, each as the median time from the
// process start to a log line. Then it starts the player on generated
// catalogues of each --songs count (a venue's collection: per 1,000,000 songs
// 40,000 artists and 90,000 albums), which it also ends with SIGTERM, timing
// the exit that writes the library.
// A plain timing tool: run it by hand from build/bench, it prints milliseconds.
//
//   startup_bench [--songs N]... [player binary]
//   (default: --songs 100000 --songs 1000000)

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
#include "bench/ReadyByRemotePort.h"

namespace {

constexpr int kRuns = 7;
constexpr int kTimeoutMs = 20000;

// The log's time stamp of the first line holding text, or an invalid time.
QDateTime loggedAt(const QByteArray& log, const QByteArray& text) {
  for (const QByteArray& line : log.split('\n')) {
    if (line.contains(text)) {
      return QDateTime::fromString(QString::fromLatin1(line.left(23)),
                                   QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    }
  }
  return {};
}

// How the benchmark's library of 100,000 songs is made up.
enum class Shape {
  kEmpty,
  // Albums of ten songs, two an artist, in folder order as a scan writes them.
  kAlbums,
  // A hard case: 997 artists of 53 albums each, about two songs an album,
  // every line of another album than the one before.
  kSmallAlbumsMixed,
  // A venue's catalogue of any size (bench/GeneratedCatalogue.h).
  kCatalogue,
};

// A library file of songs lines and a settings file naming its one root.
bool writeLibrary(const QString& data, Shape shape, qint64 songs) {
  if (shape == Shape::kCatalogue) return WriteGeneratedCatalogue(data, songs);
  constexpr int kSongs = 100000;
  const QString music = data + QStringLiteral("/music");
  QDir().mkpath(music);
  QByteArray library;
  library.reserve(qsizetype(kSongs) * 160);
  for (int i = 0; i < kSongs; ++i) {
    const int artist = shape == Shape::kAlbums ? i / 20 : i % 997;
    const int album = shape == Shape::kAlbums ? i / 10 % 2 : i % 53;
    const QString path = QStringLiteral("%1/Artist %2/Album %3/%4 - Song title number %4.mp3")
                             .arg(music)
                             .arg(artist)
                             .arg(album)
                             .arg(i);
    library += ("Song title number " + QString::number(i) + "}|{Artist " + QString::number(artist) +
                "}|{Album " + QString::number(album) + "}|{" + path + "}|{Pop}|{2001}|{" +
                QString::number(i % 10 + 1) + "}|{0}|{180}|{-1\r\n")
                   .toUtf8();
  }
  QFile libraryFile(data + QStringLiteral("/Library.db"));
  QFile settings(data + QStringLiteral("/TheQorvane.ini"));
  return libraryFile.open(QIODevice::WriteOnly) && libraryFile.write(library) == library.size() &&
         settings.open(QIODevice::WriteOnly) &&
         settings.write("[MusicRoots]\r\nCount=2\r\nName_0=All\r\nName_1=Music\r\nPath_1=" + music.toUtf8() +
                        "\r\n") > 0;
}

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

// Starts the player on a data folder and ends it once it had time to come up;
// at its exit it writes the log and the library file. exitMs: the time from
// SIGTERM to its end.
// readyMs: when the remote port began listening, the ready state seen from
// outside (a large library's log has dropped its start by the exit), or -1.
bool runPlayer(const QString& binary, const QString& data, int upMs, double* exitMs = nullptr,
               double* readyMs = nullptr) {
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
  if (readyMs) *readyMs = -1;
  while (clock.elapsed() < upMs) {
    if (readyMs && *readyMs < 0 && ListeningOn(port)) *readyMs = double(clock.nsecsElapsed()) / 1e6;
    QThread::msleep(5);
  }
  QElapsedTimer exit;
  exit.start();
  player.terminate();
  const bool ended = player.waitForFinished(kTimeoutMs * 3);
  if (exitMs) *exitMs = double(exit.nsecsElapsed()) / 1e6;
  return ended;
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  QString binary = QDir(application.applicationDirPath()).filePath(QStringLiteral("../bin/TheQorvane"));
  QList<qint64> catalogues;
  const QStringList arguments = application.arguments().mid(1);
  for (int i = 0; i < arguments.size(); ++i) {
    if (arguments[i] == QStringLiteral("--songs") && i + 1 < arguments.size())
      catalogues << arguments[++i].toLongLong();
    else
      binary = arguments[i];
  }
  if (catalogues.isEmpty()) catalogues = {100000, 1000000};
  if (!QFileInfo(binary).isExecutable()) {
    std::fprintf(stderr, "No player at %s\n", qPrintable(binary));
    return 1;
  }
  std::printf("cores: %d\n", QThread::idealThreadCount());
  struct Library {
    Shape shape;
    bool writtenByPlayer;  // started from the file the player wrote at the exit of a first run
    QByteArray name;
    qint64 songs = 100000;
  };
  std::vector<Library> libraries = {
      {Shape::kEmpty, false, "empty library"},
      {Shape::kAlbums, false, "100,000 songs, albums of ten"},
      {Shape::kSmallAlbumsMixed, false, "100,000 songs, 53,000 albums of about two, mixed"},
      {Shape::kSmallAlbumsMixed, true, "the same, from the file the player wrote"},
  };
  for (const qint64 songs : catalogues)
    libraries.push_back(
        {Shape::kCatalogue, false, QByteArray::number(songs) + " songs, a venue's catalogue", songs});
  const QStringList dataFiles = {QStringLiteral("Library.db"), QStringLiteral("TheQorvane.ini")};
  for (const auto& library : libraries) {
    const bool songs = library.shape != Shape::kEmpty;
    // Time enough to come up: 4 s, and 8 s more a million songs.
    const int libraryUpMs = 4000 + int(library.songs / 125);
    QTemporaryDir source;
    if (songs && !writeLibrary(source.path(), library.shape, library.songs)) return 1;
    if (library.writtenByPlayer && !runPlayer(binary, source.path(), libraryUpMs)) return 1;
    std::vector<double> toShown;
    std::vector<double> toReady;
    std::vector<double> toListening;
    std::vector<double> toExit;
    std::vector<std::vector<double>> toStage(std::size(kStages));
    for (int run = 0; run < kRuns; ++run) {
      QTemporaryDir data;
      for (const QString& file : songs ? dataFiles : QStringList()) {
        if (!QFile::copy(source.filePath(file), data.filePath(file))) return 1;
      }
      const QDateTime started = QDateTime::currentDateTime();
      // The log reaches its file at exit: let the player come up, then end it.
      double exitMs = 0;
      double listeningMs = -1;
      if (!runPlayer(binary, data.path(), songs ? libraryUpMs : 1500, &exitMs, &listeningMs)) return 1;
      toExit.push_back(exitMs);
      if (listeningMs >= 0) toListening.push_back(listeningMs);
      QFile logFile(data.filePath(QStringLiteral("log.sil")));
      if (!logFile.open(QIODevice::ReadOnly)) continue;
      const QByteArray log = logFile.readAll();
      // A log that dropped its start within its cap (the cover preloading logs every song) tells
      // nothing of the start: the remote port's figure stands alone then.
      if (!loggedAt(log, kStages[0].logText).isValid()) continue;
      const QDateTime shown = loggedAt(log, "Form Show done");
      const QDateTime ready = loggedAt(log, "Application Ready");
      if (shown.isValid()) toShown.push_back(double(started.msecsTo(shown)));
      if (ready.isValid()) toReady.push_back(double(started.msecsTo(ready)));
      for (size_t i = 0; i < std::size(kStages); ++i) {
        const QDateTime at = loggedAt(log, kStages[i].logText);
        if (at.isValid()) toStage[i].push_back(double(started.msecsTo(at)));
      }
    }
    std::printf("start to \"Form Show done\" (%s): median %.0f ms of %zu runs\n", library.name.constData(),
                median(toShown), toShown.size());
    std::printf("start to ready state, import state 2 (%s): median %.0f ms of %zu runs\n",
                library.name.constData(), median(toReady), toReady.size());
    std::printf(
        "start to the remote port listening, the ready state seen from outside (%s): median %.0f ms of "
        "%zu runs\n",
        library.name.constData(), median(toListening), toListening.size());
    std::printf("SIGTERM to exit, library and log written (%s): median %.0f ms\n", library.name.constData(),
                median(toExit));
    if (!songs || toStage[0].empty()) continue;
    for (size_t i = 0; i < std::size(kStages); ++i) {
      std::printf("  %-52s median %5.0f ms\n", kStages[i].name, median(toStage[i]));
    }
  }
  return 0;
}
