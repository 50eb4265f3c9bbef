// The time from the player's process start to "Form Show done" and to the
// ready state (import state 2), with an empty library and with a library of
// 100,000 songs, on the "No sound" device, headless; read from the log's
// time stamps. With the library it also splits the way into its stages, each
// as the median time from the process start to a log line.
// A plain timing tool: run it by hand from build/bench, it prints milliseconds.

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <iterator>
#include <vector>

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

// A library file of songs lines and a settings file naming its one root.
bool writeLibrary(const QString& data, int songs) {
  const QString music = data + QStringLiteral("/music");
  QDir().mkpath(music);
  QByteArray library;
  library.reserve(qsizetype(songs) * 160);
  for (int i = 0; i < songs; ++i) {
    const QString path = QStringLiteral("%1/Artist %2/Album %3/%4 - Song title number %4.mp3")
                             .arg(music)
                             .arg(i % 997)
                             .arg(i % 53)
                             .arg(i);
    library += ("Song title number " + QString::number(i) + "}|{Artist " + QString::number(i % 997) +
                "}|{Album " + QString::number(i % 53) + "}|{" + path + "}|{Pop}|{2001}|{1}|{0}|{180}|{-1\r\n")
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

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  const QString binary =
      argc > 1 ? QString::fromLocal8Bit(argv[1])
               : QDir(application.applicationDirPath()).filePath(QStringLiteral("../bin/TheQorvane"));
  if (!QFileInfo(binary).isExecutable()) {
    std::fprintf(stderr, "No player at %s\n", qPrintable(binary));
    return 1;
  }
  std::printf("cores: %d\n", QThread::idealThreadCount());
  for (const int songs : {0, 100000}) {
    std::vector<double> toShown;
    std::vector<double> toReady;
    std::vector<std::vector<double>> toStage(std::size(kStages));
    for (int run = 0; run < kRuns; ++run) {
      QTemporaryDir data;
      if (songs > 0 && !writeLibrary(data.path(), songs)) return 1;
      QProcess player;
      QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
      environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
      environment.insert(QStringLiteral("QORVANE_AUDIO"), QStringLiteral("null"));
      environment.insert(QStringLiteral("QORVANE_DATA_DIR"), data.path());
      player.setProcessEnvironment(environment);
      const QDateTime started = QDateTime::currentDateTime();
      player.start(binary, {});
      if (!player.waitForStarted(kTimeoutMs)) return 1;
      // The log reaches its file at exit: let the player come up, then end it.
      QThread::msleep(songs > 0 ? 4000 : 1500);
      player.terminate();
      player.waitForFinished(kTimeoutMs);
      QFile logFile(data.filePath(QStringLiteral("log.sil")));
      if (!logFile.open(QIODevice::ReadOnly)) continue;
      const QByteArray log = logFile.readAll();
      const QDateTime shown = loggedAt(log, "Form Show done");
      const QDateTime ready = loggedAt(log, "Application Ready");
      if (shown.isValid()) toShown.push_back(double(started.msecsTo(shown)));
      if (ready.isValid()) toReady.push_back(double(started.msecsTo(ready)));
      for (size_t i = 0; i < std::size(kStages); ++i) {
        const QDateTime at = loggedAt(log, kStages[i].logText);
        if (at.isValid()) toStage[i].push_back(double(started.msecsTo(at)));
      }
    }
    const char* library = songs > 0 ? "100,000 songs" : "empty library";
    std::printf("start to \"Form Show done\" (%s): median %.0f ms of %zu runs\n", library, median(toShown),
                toShown.size());
    std::printf("start to ready state, import state 2 (%s): median %.0f ms of %zu runs\n", library,
                median(toReady), toReady.size());
    if (songs == 0) continue;
    for (size_t i = 0; i < std::size(kStages); ++i) {
      std::printf("  %-52s median %5.0f ms\n", kStages[i].name, median(toStage[i]));
    }
  }
  return 0;
}
