// The CPU the running player spends when nothing happens: the real program
// started headless on a generated catalogue, measured from /proc after it is
// ready. First the minute after ready (the one-off work of the start), then,
// after --settle seconds, --seconds of idling with nothing playing, split by
// thread; then the same while a real MP3 of three minutes plays (queued
// through the remote port), with the decoder thread's share apart so that what
// the player spends beyond decoding can be read. Prints % of one core and the
// ratio to the goals (0.5 % idle, 3 % beyond the decoder while playing).
// A plain timing tool: run it by hand from build/bench.
//
//   idle_cpu_bench [--songs N] [--settle S] [--seconds S] [--runs R] [--no-play] [player binary]
//   (default: --songs 100000 --settle 60 --seconds 60 --runs 1)
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "bench/GeneratedCatalogue.h"
#include "bench/HeadlessPlayerEnvironment.h"
#include "bench/ReadyByRemotePort.h"
#include "tests/support/AudioFixtures.h"

namespace {

constexpr double kIdleGoal = 0.5;     // % of a core with nothing playing
constexpr double kPlayingGoal = 3.0;  // % of a core beyond the decoder while a song plays
constexpr int kSongSeconds = 180;
constexpr char kDecoderThread[] = "audio-decode";

// CPU ticks of each thread of a process, by thread id, with its name.
struct ThreadTicks {
  QString name;
  qint64 ticks = 0;
};
using ProcessTicks = QMap<QString, ThreadTicks>;

ProcessTicks readTicks(qint64 pid) {
  ProcessTicks result;
  const QString tasks = QStringLiteral("/proc/%1/task").arg(pid);
  for (const QString& task : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    QFile stat(tasks + '/' + task + QStringLiteral("/stat"));
    QFile comm(tasks + '/' + task + QStringLiteral("/comm"));
    if (!stat.open(QIODevice::ReadOnly) || !comm.open(QIODevice::ReadOnly)) continue;
    const QByteArray line = stat.read(4096);
    // Fields after the name in parentheses: state is field 3, utime 14, stime 15.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13) continue;
    result[task] = {QString::fromUtf8(comm.read(256)).trimmed(),
                    fields[11].toLongLong() + fields[12].toLongLong()};
  }
  return result;
}

struct Share {
  double total = 0;                // % of a core
  QMap<QString, double> byThread;  // by thread name
};

// The CPU of the process over the next `seconds`, in % of one core.
Share measure(qint64 pid, double seconds) {
  const ProcessTicks before = readTicks(pid);
  QElapsedTimer clock;
  clock.start();
  QThread::msleep(static_cast<unsigned long>(seconds * 1000));
  const ProcessTicks after = readTicks(pid);
  const double elapsed = double(clock.nsecsElapsed()) / 1e9;
  const double tick = double(::sysconf(_SC_CLK_TCK));
  Share share;
  for (auto it = after.cbegin(); it != after.cend(); ++it) {
    const qint64 spent = it->ticks - before.value(it.key()).ticks;
    const double percent = 100.0 * double(spent) / tick / elapsed;
    share.total += percent;
    share.byThread[it->name] += percent;
  }
  return share;
}

void printThreads(const Share& share) {
  std::vector<std::pair<double, QString>> threads;
  for (auto it = share.byThread.cbegin(); it != share.byThread.cend(); ++it)
    threads.push_back({it.value(), it.key()});
  std::sort(threads.rbegin(), threads.rend());
  for (const auto& [percent, name] : threads) {
    if (percent > 0) std::printf("      %6.2f %%  %s\n", percent, qPrintable(name));
  }
}

// The player's process: the launcher becomes it, or starts it as a child.
qint64 playerPid(qint64 launcher) {
  QFile children(QStringLiteral("/proc/%1/task/%1/children").arg(launcher));
  if (children.open(QIODevice::ReadOnly)) {
    const QByteArray first = children.readAll().trimmed().split(' ').first();
    if (!first.isEmpty()) return first.toLongLong();
  }
  return launcher;
}

// A real encoded tone (ffmpeg), or the silent frames of the test fixtures without it.
bool writeSong(const QString& path) {
  QDir().mkpath(QFileInfo(path).path());
  QProcess encoder;
  encoder.start(
      QStringLiteral("ffmpeg"),
      {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-y"), QStringLiteral("-f"),
       QStringLiteral("lavfi"), QStringLiteral("-i"),
       QStringLiteral("sine=frequency=440:sample_rate=44100:duration=%1").arg(kSongSeconds),
       QStringLiteral("-ac"), QStringLiteral("2"), QStringLiteral("-b:a"), QStringLiteral("192k"), path});
  if (encoder.waitForFinished(60000) && encoder.exitCode() == 0 && QFileInfo(path).size() > 0) return true;
  std::printf("(no ffmpeg: the song is silent MP3 frames)\n");
  QFile file(path);
  const QByteArray bytes = fixtures::makeMp3(kSongSeconds);
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// One request over the remote port; the reply up to ";DONE;", or empty.
QByteArray ask(int port, const QByteArray& request) {
  QTcpSocket socket;
  socket.connectToHost(QStringLiteral("127.0.0.1"), quint16(port));
  if (!socket.waitForConnected(5000)) return {};
  socket.write(request);
  QByteArray reply;
  QElapsedTimer clock;
  clock.start();
  while (!reply.contains(";DONE;") && clock.elapsed() < 10000 && reply.size() < (1 << 20)) {
    if (socket.waitForReadyRead(1000)) reply += socket.readAll();
  }
  return reply;
}

struct RunResult {
  bool ok = false;
  double firstMinute = 0;
  double idle = 0;
  double playing = -1;
  double decoder = 0;
};

RunResult runOnce(const QString& binary, qint64 songs, int settle, int seconds, bool play) {
  RunResult result;
  QTemporaryDir data;
  if (!WriteGeneratedCatalogue(data.path(), songs)) return result;
  const QString songPath = data.filePath(QStringLiteral("music/Bench Tone/Bench Album/01 Bench tone.mp3"));
  if (play) {
    if (!writeSong(songPath)) return result;
    QFile library(data.filePath(QStringLiteral("Library.db")));
    if (!library.open(QIODevice::Append)) return result;
    library.write("Bench tone}|{Bench Tone}|{Bench Album}|{" + songPath.toUtf8() +
                  "}|{Pop}|{2001}|{1}|{0}|{" + QByteArray::number(kSongSeconds) + "}|{-1\r\n");
  }
  const int port = RemotePortForBench();
  QFile settings(data.filePath(QStringLiteral("TheQorvane.ini")));
  if (!settings.open(QIODevice::Append) || settings.write(RemotePortSettings(port)) <= 0) return result;
  settings.close();

  QProcess player;
  player.setProcessEnvironment(HeadlessPlayerEnvironment(data.path()));
  player.start(binary, {});
  if (!player.waitForStarted(20000)) return result;
  QElapsedTimer clock;
  clock.start();
  while (!ListeningOn(port) && clock.elapsed() < 300000 && player.state() == QProcess::Running)
    QThread::msleep(20);
  if (!ListeningOn(port)) {
    std::printf("  the player did not come up\n");
    return result;
  }
  const double readyS = double(clock.elapsed()) / 1000.0;
  const qint64 pid = playerPid(player.processId());

  const Share first = measure(pid, settle);
  const Share idle = measure(pid, seconds);
  result.firstMinute = first.total;
  result.idle = idle.total;
  std::printf("  ready after %.1f s; first %d s after ready: %.2f %% of a core\n", readyS, settle,
              first.total);
  printThreads(first);
  std::printf("  idle over %d s: %.2f %% of a core (%.1f x the %.1f %% goal)\n", seconds, idle.total,
              idle.total / kIdleGoal, kIdleGoal);
  printThreads(idle);

  if (play) {
    const QByteArray reply = ask(port, "AddToQueue;\"" + songPath.toUtf8() + "\";DONE;");
    // Wait for the song to be the current one, then let its start settle.
    QElapsedTimer wait;
    wait.start();
    bool playing = false;
    while (!playing && wait.elapsed() < 30000) {
      playing = ask(port, "GetNowPlayingSong;DONE;").contains("Bench tone");
      if (!playing) QThread::msleep(200);
    }
    if (!playing) {
      std::printf("  the song did not start (AddToQueue: %s)\n", reply.simplified().constData());
    } else {
      QThread::msleep(3000);
      const Share busy = measure(pid, std::min(seconds, kSongSeconds - 20));
      result.playing = busy.total;
      result.decoder = busy.byThread.value(QString::fromLatin1(kDecoderThread));
      std::printf(
          "  playing: %.2f %% of a core, decoder (%s) %.2f %%, beyond it %.2f %% (%.1f x the %.1f %% goal)\n",
          busy.total, kDecoderThread, result.decoder, busy.total - result.decoder,
          (busy.total - result.decoder) / kPlayingGoal, kPlayingGoal);
      printThreads(busy);
    }
  }
  player.terminate();
  if (!player.waitForFinished(60000)) {
    player.kill();
    player.waitForFinished(5000);
  }
  result.ok = true;
  return result;
}

double median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  QString binary = QDir(application.applicationDirPath()).filePath(QStringLiteral("../bin/TheQorvane"));
  qint64 songs = 100000;
  int settle = 60;
  int seconds = 60;
  int runs = 1;
  bool play = true;
  const QStringList arguments = application.arguments().mid(1);
  for (int i = 0; i < arguments.size(); ++i) {
    const QString& argument = arguments[i];
    const bool valued = i + 1 < arguments.size();
    if (argument == QStringLiteral("--songs") && valued)
      songs = arguments[++i].toLongLong();
    else if (argument == QStringLiteral("--settle") && valued)
      settle = arguments[++i].toInt();
    else if (argument == QStringLiteral("--seconds") && valued)
      seconds = arguments[++i].toInt();
    else if (argument == QStringLiteral("--runs") && valued)
      runs = std::max(1, arguments[++i].toInt());
    else if (argument == QStringLiteral("--no-play"))
      play = false;
    else
      binary = argument;
  }
  if (!QFileInfo(binary).isExecutable()) {
    std::fprintf(stderr, "No player at %s\n", qPrintable(binary));
    return 1;
  }
  std::printf("player %s, %lld songs, settle %d s, measured %d s, %d run(s), cores: %d\n", qPrintable(binary),
              songs, settle, seconds, runs, QThread::idealThreadCount());
  std::vector<double> firstMinute, idle, playing, beyond;
  for (int run = 0; run < runs; ++run) {
    std::printf("run %d\n", run + 1);
    std::fflush(stdout);
    const RunResult result = runOnce(binary, songs, settle, seconds, play);
    if (!result.ok) return 1;
    firstMinute.push_back(result.firstMinute);
    idle.push_back(result.idle);
    if (result.playing >= 0) {
      playing.push_back(result.playing);
      beyond.push_back(result.playing - result.decoder);
    }
    std::fflush(stdout);
  }
  std::printf(
      "median of %d: first %d s after ready %.2f %%; idle %.2f %% of a core (%.1f x the %.1f %% goal)\n",
      runs, settle, median(firstMinute), median(idle), median(idle) / kIdleGoal, kIdleGoal);
  if (!playing.empty())
    std::printf("median playing %.2f %%, beyond the decoder %.2f %% (%.1f x the %.1f %% goal)\n",
                median(playing), median(beyond), median(beyond) / kPlayingGoal, kPlayingGoal);
  return 0;
}
