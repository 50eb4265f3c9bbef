// The time from the player's process start to "Form Show done" and to the
// ready state, with an empty library on the "No sound" device, headless.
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
  std::vector<double> toShown;
  std::vector<double> toReady;
  for (int run = 0; run < kRuns; ++run) {
    QTemporaryDir data;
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
    QThread::msleep(1500);
    player.terminate();
    player.waitForFinished(kTimeoutMs);
    QFile logFile(data.filePath(QStringLiteral("log.sil")));
    if (!logFile.open(QIODevice::ReadOnly)) continue;
    const QByteArray log = logFile.readAll();
    const QDateTime shown = loggedAt(log, "Form Show done");
    const QDateTime ready = loggedAt(log, "Application Ready");
    if (shown.isValid()) toShown.push_back(double(started.msecsTo(shown)));
    if (ready.isValid()) toReady.push_back(double(started.msecsTo(ready)));
  }
  std::printf("start to \"Form Show done\" (empty library): median %.0f ms of %zu runs\n", median(toShown),
              toShown.size());
  std::printf("start to ready state (empty library):       median %.0f ms of %zu runs\n", median(toReady),
              toReady.size());
  return 0;
}
