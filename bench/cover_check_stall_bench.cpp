// The longest stretch the window's thread is busy after the ready state, with
// one folder of 5,000 untagged songs that carry embedded pictures, against the
// goal of 50 ms (three frames at 60 Hz). The library browser's cover row asks
// the folder's songs for a cover until one has it: in the "late" shape only the
// last song's picture is a front cover (the others carry one of another kind),
// so the whole folder is read; in the "front" shape every song has one. The
// bare reference is the same start with an empty library.
//
// It starts the real program (headless, "No sound") and samples the window
// thread's state in /proc about every half millisecond: the thread counts as
// busy unless it sleeps in its event loop's poll, so work, waits for a lock
// and waits for the processor all count; a second figure counts only the
// samples on or waiting for a processor. It also counts the embedded-cover
// reads the window thread logged after the ready state, when the longest
// stretch began after the ready state, and the widest gap between samples
// inside it (a sampler kept from the processor joins what may have been two
// stretches), and the three longest stretches of each run. Each binary named runs in turn (A, B, A, B...), five rounds; the
// songs are made with ffmpeg.
// A plain timing tool: run it by hand from build/bench.
//
//   cover_check_stall_bench [--songs N] [--window-ms M] binary...

#include <fcntl.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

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
#include <cstring>
#include <vector>

#include "bench/HeadlessPlayerEnvironment.h"
#include "bench/PlayerBinaries.h"
#include "bench/PlayerLogTimes.h"
#include "bench/ReadyByRemotePort.h"

namespace {

constexpr int kRounds = 5;
constexpr double kGoalMs = 50;

double nowMs() {
  timespec at{};
  clock_gettime(CLOCK_MONOTONIC, &at);
  return double(at.tv_sec) * 1e3 + double(at.tv_nsec) / 1e6;
}

bool run(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.start(program, arguments);
  return process.waitForFinished(60000) && process.exitCode() == 0;
}

// Two songs of a second made by ffmpeg: one whose picture is a front cover,
// one whose picture is of another kind.
bool makeSongs(const QString& folder, QString& front, QString& other) {
  const QString tone = folder + QStringLiteral("/tone.mp3");
  const QString picture = folder + QStringLiteral("/picture.jpg");
  front = folder + QStringLiteral("/front.mp3");
  other = folder + QStringLiteral("/other.mp3");
  const QStringList quiet = {QStringLiteral("-loglevel"), QStringLiteral("error"), QStringLiteral("-y")};
  return run(QStringLiteral("ffmpeg"),
             quiet + QStringList{"-f", "lavfi", "-i", "sine=frequency=440:duration=1", "-c:a", "libmp3lame",
                                 "-b:a", "64k", tone}) &&
         run(QStringLiteral("ffmpeg"), quiet + QStringList{"-f", "lavfi", "-i", "testsrc=size=200x200:rate=1",
                                                           "-frames:v", "1", picture}) &&
         run(QStringLiteral("ffmpeg"),
             quiet + QStringList{"-i", tone, "-i", picture, "-map", "0", "-map", "1", "-c", "copy",
                                 "-id3v2_version", "3", "-metadata:s:v", "comment=Cover (front)", front}) &&
         run(QStringLiteral("ffmpeg"), quiet + QStringList{"-i", tone, "-i", picture, "-map", "0", "-map",
                                                           "1", "-c", "copy", "-id3v2_version", "3", other});
}

// The folder of songs and a library file filing them as a scan files untagged songs.
bool makeLibrary(const QString& data, const QString& music, int songs, bool late, const QString& front,
                 const QString& other) {
  const QString folder = music + QStringLiteral("/Folder");
  QDir().mkpath(folder);
  QByteArray library;
  for (int i = 1; i <= songs; ++i) {
    const QString title = QStringLiteral("track %1").arg(i, 4, 10, QLatin1Char('0'));
    const QString path = folder + QLatin1Char('/') + title + QStringLiteral(".mp3");
    if (!QFile::copy(late && i < songs ? other : front, path)) return false;
    library += (title + QStringLiteral("}|{Folder}|{Songs}|{") + path +
                QStringLiteral("}|{Other}|{0000}|{0}|{0}|{1}|{-1\r\n"))
                   .toUtf8();
  }
  QFile file(data + QStringLiteral("/Library.db"));
  return file.open(QIODevice::WriteOnly) && file.write(library) == library.size();
}

struct Stretch {
  double longestMs = -1;
  // Counting only the samples on or waiting for a processor (a wait for a
  // lock or a disk ends it).
  double longestWorkMs = 0;
  double worstSampleGapMs = 0;
  // When the longest stretch began, counted from the ready state, and the
  // widest gap between two samples inside it: a sampler kept off the
  // processor that long cannot tell a stretch from two with a rest between.
  double longestStartMs = 0;
  double longestWidestGapMs = 0;
  // Embedded-cover reads the window's thread logged after the ready state.
  int windowThreadCoverReads = -1;
  // The three longest stretches, longest first (0 where there were fewer).
  double threeLongestMs[3] = {0, 0, 0};
};

enum class ThreadState { kIdle, kWork, kWait };

ThreadState sample(int statFd, int wchanFd) {
  char stat[512];
  char wchan[128];
  const ssize_t s = pread(statFd, stat, sizeof stat - 1, 0);
  const ssize_t w = pread(wchanFd, wchan, sizeof wchan - 1, 0);
  if (s <= 0 || w < 0) return ThreadState::kWait;
  stat[s] = 0;
  wchan[w] = 0;
  const char* afterName = strrchr(stat, ')');
  const char state = afterName && afterName[1] ? afterName[2] : '?';
  if (state == 'R') return ThreadState::kWork;
  return state == 'S' && strstr(wchan, "poll") != nullptr ? ThreadState::kIdle : ThreadState::kWait;
}

// The log's lines of embedded-cover reads on the thread that logged the ready state, after it.
int windowThreadCoverReads(const QString& data) {
  QFile file(data + QStringLiteral("/log.sil"));
  if (!file.open(QIODevice::ReadOnly)) return -1;
  QByteArray windowThread;
  int reads = 0;
  for (const QByteArray& line : file.readAll().split('\n')) {
    const QList<QByteArray> fields = line.simplified().split(' ');
    if (fields.size() < 5) continue;
    if (windowThread.isEmpty()) {
      if (line.endsWith("Main Message Application Ready") ||
          line.endsWith("Main Message Application Ready\r"))
        windowThread = fields[2];
      continue;
    }
    if (fields[2] == windowThread && line.contains("Enter   GetEmbeddedCover")) ++reads;
  }
  return windowThread.isEmpty() ? -1 : reads;
}

// Starts the player on a data folder, waits for the ready state, then samples
// the window thread for windowMs.
Stretch measure(const QString& binary, const QString& data, int windowMs) {
  Stretch result;
  const int port = RemotePortForBench();
  QFile settings(data + QStringLiteral("/TheQorvane.ini"));
  if (!settings.open(QIODevice::Append) || settings.write(RemotePortSettings(port)) <= 0) return result;
  settings.close();
  QProcess player;
  player.setProcessEnvironment(HeadlessPlayerEnvironment(data));
  player.start(binary, {});
  if (!player.waitForStarted(20000)) return result;
  const pid_t pid = pid_t(player.processId());
  QElapsedTimer clock;
  clock.start();
  while (!ListeningOn(port) && clock.elapsed() < 60000) QThread::msleep(2);
  const QByteArray task = "/proc/" + QByteArray::number(pid) + "/task/" + QByteArray::number(pid);
  const int statFd = open(task + "/stat", O_RDONLY);
  const int wchanFd = open(task + "/wchan", O_RDONLY);
  if (statFd >= 0 && wchanFd >= 0 && clock.elapsed() < 60000) {
    const double ready = nowMs();
    double busySince = -1;
    double busyWidestGap = 0;
    double workSince = -1;
    double last = ready;
    result.longestMs = 0;
    auto endStretch = [&](double at) {
      double length = at - busySince;
      for (double& kept : result.threeLongestMs) {
        if (length > kept) std::swap(length, kept);
      }
      if (at - busySince > result.longestMs) {
        result.longestMs = at - busySince;
        result.longestStartMs = busySince - ready;
        result.longestWidestGapMs = busyWidestGap;
      }
      busySince = -1;
    };
    const timespec pause{0, 500000};
    for (double at = ready; at - ready < windowMs; at = nowMs()) {
      result.worstSampleGapMs = std::max(result.worstSampleGapMs, at - last);
      if (busySince >= 0) busyWidestGap = std::max(busyWidestGap, at - last);
      last = at;
      const ThreadState state = sample(statFd, wchanFd);
      const bool busy = state != ThreadState::kIdle;
      const bool work = state == ThreadState::kWork;
      if (busy && busySince < 0) {
        busySince = at;
        busyWidestGap = 0;
      }
      if (!busy && busySince >= 0) endStretch(at);
      if (work && workSince < 0) workSince = at;
      if (!work && workSince >= 0) {
        result.longestWorkMs = std::max(result.longestWorkMs, at - workSince);
        workSince = -1;
      }
      nanosleep(&pause, nullptr);
    }
    if (busySince >= 0) endStretch(last);
    if (workSince >= 0) result.longestWorkMs = std::max(result.longestWorkMs, last - workSince);
  }
  if (statFd >= 0) close(statFd);
  if (wchanFd >= 0) close(wchanFd);
  player.terminate();
  if (!player.waitForFinished(60000)) player.kill();
  result.windowThreadCoverReads = windowThreadCoverReads(data);
  return result;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  setvbuf(stdout, nullptr, _IOLBF, 0);  // each shape's lines as they come, also into a file
  int songs = 5000;
  int windowMs = 6000;
  QStringList binaries;
  const QStringList arguments = application.arguments().mid(1);
  for (int i = 0; i < arguments.size(); ++i) {
    if (arguments[i] == QStringLiteral("--songs") && i + 1 < arguments.size())
      songs = arguments[++i].toInt();
    else if (arguments[i] == QStringLiteral("--window-ms") && i + 1 < arguments.size())
      windowMs = arguments[++i].toInt();
    else
      binaries << arguments[i];
  }
  if (!ResolvePlayerBinaries(binaries, application.applicationDirPath())) return 1;
  QTemporaryDir work;
  QString front;
  QString other;
  if (!makeSongs(work.path(), front, other)) {
    std::fprintf(stderr, "ffmpeg could not make the songs\n");
    return 1;
  }
  std::printf("cores: %d, songs: %d, window after ready: %d ms, goal: %.0f ms\n", QThread::idealThreadCount(),
              songs, windowMs, kGoalMs);
  struct Shape {
    const char* name;
    bool songs;
    bool late;
  };
  const Shape shapes[] = {
      {"bare reference, empty library", false, false},
      {"late: only the last song's picture a front cover", true, true},
      {"front: every song with a front cover", true, false},
  };
  for (const Shape& shape : shapes) {
    QTemporaryDir source;
    QByteArray ini;
    if (shape.songs) {
      if (!makeLibrary(source.path(), source.filePath(QStringLiteral("music")), songs, shape.late, front,
                       other))
        return 1;
      ini = "[MusicRoots]\r\nCount=2\r\nName_0=All\r\nName_1=Music\r\nPath_1=" +
            source.filePath(QStringLiteral("music")).toUtf8() + "\r\n";
    }
    std::vector<std::vector<double>> longest(binaries.size());
    std::vector<std::vector<double>> longestWork(binaries.size());
    std::vector<std::vector<double>> reads(binaries.size());
    std::vector<std::vector<double>> starts(binaries.size());
    std::vector<std::vector<double>> stretchGaps(binaries.size());
    std::vector<std::vector<std::vector<double>>> ranked(binaries.size(), std::vector<std::vector<double>>(3));
    std::vector<double> worstGap(binaries.size());
    for (int round = 0; round < kRounds; ++round) {
      for (int b = 0; b < binaries.size(); ++b) {
        QTemporaryDir data;
        if (shape.songs && !QFile::copy(source.filePath(QStringLiteral("Library.db")),
                                        data.filePath(QStringLiteral("Library.db"))))
          return 1;
        QFile settings(data.filePath(QStringLiteral("TheQorvane.ini")));
        if (!settings.open(QIODevice::WriteOnly) || settings.write(ini) != ini.size()) return 1;
        settings.close();
        const Stretch stretch = measure(binaries[b], data.path(), windowMs);
        if (stretch.longestMs < 0) {
          std::fprintf(stderr, "%s did not come up\n", qPrintable(binaries[b]));
          return 1;
        }
        longest[b].push_back(stretch.longestMs);
        longestWork[b].push_back(stretch.longestWorkMs);
        reads[b].push_back(stretch.windowThreadCoverReads);
        starts[b].push_back(stretch.longestStartMs);
        stretchGaps[b].push_back(stretch.longestWidestGapMs);
        for (int rank = 0; rank < 3; ++rank) ranked[b][rank].push_back(stretch.threeLongestMs[rank]);
        worstGap[b] = std::max(worstGap[b], stretch.worstSampleGapMs);
      }
    }
    std::printf("%s:\n", shape.name);
    for (int b = 0; b < binaries.size(); ++b) {
      const double median = Median(longest[b]);
      std::printf("  %-40s longest busy stretch after ready: median %7.1f ms (%.2f x the goal), runs:",
                  qPrintable(binaries[b]), median, median / kGoalMs);
      for (const double ms : longest[b]) std::printf(" %.0f", ms);
      std::printf("; widest gap between samples %.1f ms\n", worstGap[b]);
      const double work = Median(longestWork[b]);
      std::printf(
          "  %-40s   of it on or waiting for a processor: median %7.1f ms (%.2f x the goal); embedded-cover "
          "reads on the window thread after ready: median %.0f\n",
          "", work, work / kGoalMs, Median(reads[b]));
      std::printf("  %-40s   it began after ready: median %.1f ms, runs:", "", Median(starts[b]));
      for (const double ms : starts[b]) std::printf(" %.0f", ms);
      std::printf("; widest gap between samples inside it: median %.1f ms\n", Median(stretchGaps[b]));
      std::printf("  %-40s   three longest stretches, median of each rank: %.1f %.1f %.1f ms, runs:", "",
                  Median(ranked[b][0]), Median(ranked[b][1]), Median(ranked[b][2]));
      for (int round = 0; round < kRounds; ++round)
        std::printf(" %.0f/%.0f/%.0f", ranked[b][0][round], ranked[b][1][round], ranked[b][2][round]);
      std::printf("\n");
    }
  }
  return 0;
}
