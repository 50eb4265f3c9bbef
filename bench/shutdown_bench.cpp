// The cost of closing the player with a large library and large data files:
// the two data-file writes of the clean-up, timed apart, and the time from a
// close request (SIGTERM) to the end of the real program with nothing playing.
// A plain timing tool: run it by hand, it prints milliseconds.

#include <QCoreApplication>
#include <QDeadlineTimer>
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

#include "bench/HeadlessPlayerEnvironment.h"
#include "core/ProcessValues.h"
#include "jukebox/UsageDbFile.h"

namespace {

constexpr int kEntries = 100000;
constexpr int kRuns = 5;
constexpr int kTimeoutMs = 60000;

// Takes its own copy, so sorting leaves the caller's run order alone. It needs at least one value;
// with five runs it returns the one at index 2 after sorting.
double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// Spreads the songs over folders by remainders: i = 1000 gives "Artist 3/Album 46/1000 - Song
// title number 1000.mp3". The last argument fills both places marked %4, and since it is i itself,
// no two paths are equal. Only the path text is made here, not a file.
QString songPath(const QString& folder, int i) {
  return QStringLiteral("%1/Artist %2/Album %3/%4 - Song title number %4.mp3")
      .arg(folder)
      .arg(i % 997)
      .arg(i % 53)
      .arg(i);
}

bool writeBytes(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

double timedWrite(const QString& path, const UsageDbFile::List& list) {
  QElapsedTimer clock;
  clock.start();
  UsageDbFile::Write(path, list);
  return clock.nsecsElapsed() / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  QTemporaryDir root;
  const QString data = root.filePath(QStringLiteral("data"));
  const QString music = root.filePath(QStringLiteral("music"));
  QDir().mkpath(data);
  QDir().mkpath(music);

  UsageDbFile::List usage;
  UsageDbFile::List durations;
  // Set while the list is still empty, so the rules hold from the first entry on. The paths are
  // all different, so ignoring duplicates costs no entries.
  durations.SetSorted(true);
  durations.SetDuplicates(TDuplicates::dupIgnore);
  QByteArray library;
  for (int i = 0; i < kEntries; ++i) {
    const QString path = songPath(music, i);
    // Counts run from 0 to 299 and durations from 120 to 419, each repeating every 300 songs.
    usage.AddObject(path, UsageDbFile::FormatNumber(i % 300));
    durations.AddObject(path, UsageDbFile::FormatNumber(120 + i % 300));
    library += ("Song title number " + QString::number(i) + "}|{Artist " + QString::number(i % 997) +
                "}|{Album " + QString::number(i % 53) + "}|{" + path + "}|{Pop}|{2001}|{1}|{0}|{180}|{-1\r\n")
                   .toUtf8();
  }
  // Sorted once before the timing, so the usage.db figure covers the write alone.
  UsageDbFile::SortByCount(usage);

  std::vector<double> usageMs, durationMs;
  // Each run writes over the same two files, and the last pair stays in the folder the player is
  // started on below.
  for (int run = 0; run < kRuns; ++run) {
    usageMs.push_back(timedWrite(QDir(data).filePath(QStringLiteral("usage.db")), usage));
    durationMs.push_back(timedWrite(QDir(data).filePath(QStringLiteral("duration.db")), durations));
  }
  std::printf("%d entries each, median of %d runs, milliseconds\n", kEntries, kRuns);
  std::printf("usage.db write:    %8.2f\n", median(usageMs));
  std::printf("duration.db write: %8.2f\n", median(durationMs));

  if (!writeBytes(QDir(data).filePath(QStringLiteral("Library.db")), library) ||
      !writeBytes(
          QDir(data).filePath(QStringLiteral("TheQorvane.ini")),
          "[MusicRoots]\r\nCount=2\r\nName_0=All\r\nName_1=Music\r\nPath_1=" + music.toUtf8() + "\r\n"))
    return 1;

  // Declared after the temporary folder and so destroyed first: on an early return QProcess kills
  // a player still running before its data folder is removed.
  QProcess player;
  player.setProcessEnvironment(HeadlessPlayerEnvironment(data));
  player.setProgram(QStringLiteral(QORVANE_BINARY));
  player.setProcessChannelMode(QProcess::ForwardedOutputChannel);
  player.start();
  if (!player.waitForStarted(kTimeoutMs)) return 1;
  QDeadlineTimer deadline(kTimeoutMs);
  const QString lock = QDir(data).filePath(QStringLiteral("TheQorvane.lock"));
  while (!QFileInfo::exists(lock) && !deadline.hasExpired()) QThread::msleep(5);
  // Time for the import of the library to end, so the exit writes everything.
  QThread::sleep(5);
  // Started only after the waits above, so start-up and import stay out of the figure.
  QElapsedTimer clock;
  clock.start();
  // Only sends the request and returns at once; the wait below blocks until the process has ended.
  player.terminate();
  if (!player.waitForFinished(kTimeoutMs)) return 1;
  std::printf("close request -> process end (100,000 songs, counts and durations, nothing playing): %8.2f\n",
              clock.nsecsElapsed() / 1e6);
  std::printf("exit code %d\n", player.exitCode());
  return 0;
}
