// Reading the duration cache (duration.db) and the play counts (usage.db) of
// a large library: a file in the order the player writes it against the same
// file shuffled, read into the lists the player keeps (durations sorted by
// path, play counts ordered by count). Then the real program's start to the
// ready state (its remote port listening) on an empty library with each file,
// and the time from SIGTERM to its end.
// A plain timing tool: run it by hand from build/bench, it prints milliseconds.
//
//   data_files_bench [--entries N] [--runs N] [player binary]
//   (default: 1,000,000 entries, 3 runs)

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
#include <random>
#include <vector>

#include "bench/HeadlessPlayerEnvironment.h"
#include "bench/ReadyByRemotePort.h"
#include "jukebox/UsageDbFile.h"

namespace {

constexpr int kTimeoutMs = 120000;
// The old read placed each line into the sorted list: timed on this many only.
constexpr int kOneByOneEntries = 100000;

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? -1 : values[values.size() / 2];
}

struct Line {
  QString path;
  QString number;
};

std::vector<Line> makeLines(int count) {
  std::vector<Line> lines;
  lines.reserve(size_t(count));
  for (int i = 0; i < count; ++i) {
    lines.push_back({QStringLiteral("/srv/music/Artist %1/Album %2/%3 - Song title number %3.mp3")
                         .arg(i % 40000)
                         .arg(i % 90000)
                         .arg(i),
                     UsageDbFile::FormatNumber(i % 2000)});
  }
  return lines;
}

QByteArray fileOf(const std::vector<Line>& lines) {
  QString text;
  text.reserve(qsizetype(lines.size()) * 90);
  for (const Line& line : lines) text += line.number + QLatin1Char('#') + line.path + QLatin1String("\r\n");
  return text.toUtf8();
}

bool writeBytes(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

UsageDbFile::List durationList() {
  UsageDbFile::List list;
  list.SetSorted(true);
  list.SetDuplicates(TDuplicates::dupIgnore);
  return list;
}

// Milliseconds to read the file as the player reads it at start.
double timedRead(const QString& path, bool usage) {
  QElapsedTimer clock;
  clock.start();
  if (usage) {
    UsageDbFile::List list;
    UsageDbFile::Read(path, list, true);
    UsageDbFile::SortByCount(list);
  } else {
    UsageDbFile::List list = durationList();
    UsageDbFile::Read(path, list);
  }
  return clock.nsecsElapsed() / 1e6;
}

// Starts the player on a data folder holding the file, waits for its remote
// port, then stops it. -1 when it did not come up in time.
double startToReady(const QString& binary, const QString& data, double* exitMs) {
  const int port = RemotePortForBench();
  if (!writeBytes(QDir(data).filePath(QStringLiteral("TheQorvane.ini")),
                  "\xEF\xBB\xBF[FirstTimeEver]\r\nFirstTime=false\r\n" + RemotePortSettings(port)))
    return -1;
  QProcess player;
  player.setProcessEnvironment(HeadlessPlayerEnvironment(data));
  QElapsedTimer clock;
  clock.start();
  player.start(binary, {});
  if (!player.waitForStarted(kTimeoutMs)) return -1;
  double readyMs = -1;
  while (clock.elapsed() < kTimeoutMs && player.state() == QProcess::Running) {
    if (ListeningOn(port)) {
      readyMs = clock.nsecsElapsed() / 1e6;
      break;
    }
    QThread::msleep(5);
  }
  QElapsedTimer exit;
  exit.start();
  player.terminate();
  player.waitForFinished(kTimeoutMs);
  *exitMs = exit.nsecsElapsed() / 1e6;
  return readyMs;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  QString binary = QDir(application.applicationDirPath()).filePath(QStringLiteral("../bin/TheQorvane"));
  int entries = 1000000;
  int runs = 3;
  const QStringList arguments = application.arguments().mid(1);
  for (int i = 0; i < arguments.size(); ++i) {
    if (arguments[i] == QStringLiteral("--entries") && i + 1 < arguments.size())
      entries = arguments[++i].toInt();
    else if (arguments[i] == QStringLiteral("--runs") && i + 1 < arguments.size())
      runs = arguments[++i].toInt();
    else
      binary = arguments[i];
  }

  // The player's orders: durations by path, play counts by count.
  std::vector<Line> lines = makeLines(entries);
  std::vector<Line> byPath = lines;
  std::sort(byPath.begin(), byPath.end(),
            [](const Line& a, const Line& b) { return CompareStr(a.path, b.path) < 0; });
  std::vector<Line> byCount = lines;
  std::stable_sort(byCount.begin(), byCount.end(),
                   [](const Line& a, const Line& b) { return a.number < b.number; });
  std::vector<Line> shuffled = lines;
  std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(42));

  QTemporaryDir files;
  const struct {
    const char* name;
    const char* file;
    const std::vector<Line>& lines;
    bool usage;
  } cases[] = {
      {"duration.db, sorted by path (as written)", "duration.db", byPath, false},
      {"duration.db, shuffled", "duration.db", shuffled, false},
      {"usage.db, ordered by count (as written)", "usage.db", byCount, true},
      {"usage.db, shuffled", "usage.db", shuffled, true},
  };
  std::printf("entries: %d, runs: %d\n", entries, runs);
  for (const auto& c : cases) {
    const QString path = files.filePath(QString::fromLatin1(c.name).section(QLatin1Char(','), 0, 0) +
                                        (&c.lines == &shuffled ? QStringLiteral(".shuffled") : QString()));
    if (!writeBytes(path, fileOf(c.lines))) return 1;
    std::vector<double> times;
    for (int run = 0; run < runs; ++run) times.push_back(timedRead(path, c.usage));
    std::printf("read %-44s median %8.0f ms\n", c.name, median(times));
  }

  // The old read, one sorted insert per line, on fewer entries.
  {
    std::vector<Line> some(shuffled.begin(), shuffled.begin() + std::min(entries, kOneByOneEntries));
    QElapsedTimer clock;
    clock.start();
    UsageDbFile::List list = durationList();
    for (const Line& line : some) list.AddObject(line.path, line.number);
    std::printf("one sorted insert per line, %zu shuffled entries (the old read)  %8.0f ms\n", some.size(),
                clock.nsecsElapsed() / 1e6);
  }

  if (!QFileInfo(binary).isExecutable()) {
    std::printf("No player at %s: the start is not timed\n", qPrintable(binary));
    return 0;
  }
  const struct {
    const char* name;
    const char* file;
    const std::vector<Line>* lines;
  } starts[] = {
      {"no data files", nullptr, nullptr},
      {"duration.db sorted by path", "duration.db", &byPath},
      {"duration.db shuffled", "duration.db", &shuffled},
      {"usage.db ordered by count", "usage.db", &byCount},
      {"usage.db shuffled", "usage.db", &shuffled},
  };
  for (const auto& start : starts) {
    const QByteArray bytes = start.lines ? fileOf(*start.lines) : QByteArray();
    std::vector<double> ready;
    std::vector<double> exits;
    for (int run = 0; run < runs; ++run) {
      QTemporaryDir data;
      if (start.file && !writeBytes(data.filePath(QString::fromLatin1(start.file)), bytes)) return 1;
      double exitMs = 0;
      ready.push_back(startToReady(binary, data.path(), &exitMs));
      exits.push_back(exitMs);
    }
    std::printf("start to ready, %-28s median %8.0f ms; SIGTERM to exit median %6.0f ms\n", start.name,
                median(ready), median(exits));
  }
  return 0;
}
