// The cost of crash reports. (a) Log::message without and with the ring of
// formatted lines the crash handler writes out, in the same run: the ring may
// at most double a line's cost. (b) The time from a crash signal to the end
// of the process, with a full log and a 100,000-song Library.db to pack: the
// player must be gone in well under 3 s (manual time, in seconds).

#include <benchmark/benchmark.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <chrono>
#include <vector>

#include "platform/log/Log.h"

namespace {

constexpr int kSongs = 100000;

const QString& typicalLine() {
  static const QString line =
      QStringLiteral("Library: Imported </music/Artist 402/Album 17/1234 - Song title number 1234.mp3>");
  return line;
}

void logMessage(benchmark::State& state) {
  Log::memory().connect(QStringLiteral("mem(maxsize=3072)"));
  Log::memory().setEnabled(true);
  // Filled to its cap first: from then on each line also drops the oldest.
  for (int i = 0; i < 40000; ++i) Log::message(typicalLine());
  for (auto _ : state) Log::message(typicalLine());
}

void BM_LogMessageWithoutRing(benchmark::State& state) { logMessage(state); }

void BM_LogMessageWithRing(benchmark::State& state) {
  Log::memory().keepLinesInRing();
  logMessage(state);
}

bool writeFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A library file of realistic lines, the settings and play counts beside it.
bool writeDataFiles(const QString& folder, qint64* libraryBytes) {
  QByteArray library;
  QByteArray usage;
  for (int i = 0; i < kSongs; ++i) {
    const QByteArray path = QStringLiteral(
                                "/srv/media/Music Collection/Artist number %1/Album number %2 (Deluxe "
                                "Edition)/%3 - Song title number %3 (Remastered).mp3")
                                .arg(i % 997)
                                .arg(i % 53)
                                .arg(i)
                                .toUtf8();
    library += "Song title number " + QByteArray::number(i) + "}|{Artist " + QByteArray::number(i % 997) +
               "}|{Album " + QByteArray::number(i % 53) + " (Deluxe Edition)}|{" + path +
               "}|{Pop}|{2001}|{1}|{0}|{180}|{-1\r\n";
    usage += path + '=' + QByteArray::number(i % 300) + "\r\n";
  }
  *libraryBytes = library.size();
  return writeFile(QDir(folder).filePath(QStringLiteral("Library.db")), library) &&
         writeFile(QDir(folder).filePath(QStringLiteral("usage.db")), usage) &&
         writeFile(QDir(folder).filePath(QStringLiteral("TheQorvane.ini")),
                   "[SettingsForm]\r\nConfig version=5204\r\n");
}

// Starts the crash test program, waiting on the data folder with a full log;
// returns its process id once it is ready, or -1.
pid_t startWaitingChild(const QString& dataFolder) {
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return -1;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("QORVANE_DATA_DIR"), dataFolder);
  std::vector<QByteArray> variables;
  for (const QString& variable : environment.toStringList()) variables.push_back(variable.toLocal8Bit());
  std::vector<char*> envp;
  for (QByteArray& variable : variables) envp.push_back(variable.data());
  envp.push_back(nullptr);
  char program[] = CRASH_CHILD;
  char kind[] = "wait";
  char* argv[] = {program, kind, nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
  pid_t child = -1;
  const int failed = posix_spawn(&child, program, &actions, nullptr, argv, envp.data());
  posix_spawn_file_actions_destroy(&actions);
  close(pipeFds[1]);
  char ready[8] = {};
  const bool up = !failed && read(pipeFds[0], ready, sizeof ready) > 0;
  close(pipeFds[0]);
  return up ? child : -1;
}

void BM_SignalToProcessEnd(benchmark::State& state) {
  QTemporaryDir data;
  qint64 libraryBytes = 0;
  if (!writeDataFiles(data.path(), &libraryBytes)) {
    state.SkipWithError("unable to write the data files");
    return;
  }
  for (auto _ : state) {
    const pid_t child = startWaitingChild(data.path());
    if (child < 0) {
      state.SkipWithError("the crash test program did not start");
      return;
    }
    const auto start = std::chrono::steady_clock::now();
    kill(child, SIGSEGV);
    int status = 0;
    waitpid(child, &status, 0);
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    if (!WIFSIGNALED(status) || WTERMSIG(status) != SIGSEGV) state.SkipWithError("not ended by SIGSEGV");
  }
  state.counters["library_MB"] = double(libraryBytes) / (1024 * 1024);
  state.counters["archive_MB"] =
      double(QFile(data.filePath(QStringLiteral("CrashReport.zip"))).size()) / (1024 * 1024);
}

}  // namespace

// Without the ring first: once asked for, the log keeps it.
BENCHMARK(BM_LogMessageWithoutRing);
BENCHMARK(BM_LogMessageWithRing);
BENCHMARK(BM_SignalToProcessEnd)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
