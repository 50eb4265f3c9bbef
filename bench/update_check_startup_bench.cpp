// The cost of the start-up update check to the first showing: the real player,
// headless, from process start to "Form Show done", with the check on against
// an update site that accepts the connection and never answers, and with the
// check off, runs interleaved in the same invocation. The check must not hold
// the first showing up: the two medians should be within 1.1x.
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

#include "bench/HeadlessPlayerEnvironment.h"
#include "bench/PlayerLogTimes.h"
#include "tests/support/TinyHttpServer.h"

namespace {

constexpr int kRuns = 9;
constexpr int kTimeoutMs = 20000;
constexpr int kUpMs = 1500;

// Milliseconds from the process start to the first showing; negative when the run failed.
double runOnce(const QString& binary, bool checkOn, const QString& site) {
  QTemporaryDir data;
  QFile settings(data.filePath(QStringLiteral("TheQorvane.ini")));
  if (!settings.open(QIODevice::WriteOnly)) return -1;
  settings.write(QByteArray("[PropertyList]\r\n____Check for program updates during startup_On=") +
                 (checkOn ? "1" : "0") + "\r\n");
  settings.close();
  QProcessEnvironment environment = HeadlessPlayerEnvironment(data.path());
  environment.insert(QStringLiteral("QORVANE_UPDATE_SITE"), site);
  QProcess player;
  player.setProcessEnvironment(environment);
  const QDateTime started = QDateTime::currentDateTime();
  player.start(binary, {});
  if (!player.waitForStarted(kTimeoutMs)) return -1;
  QThread::msleep(kUpMs);
  player.terminate();
  if (!player.waitForFinished(kTimeoutMs)) return -1;
  QFile logFile(data.filePath(QStringLiteral("log.sil")));
  if (!logFile.open(QIODevice::ReadOnly)) return -1;
  const QByteArray log = logFile.readAll();
  const QDateTime shown = LoggedAt(log, "Form Show done");
  if (checkOn && !log.contains("FormShow: Checking for updates")) return -1;
  return shown.isValid() ? double(started.msecsTo(shown)) : -1;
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
  TinyHttpServer server;
  TinyHttpServer::Resource silent;
  silent.neverAnswer = true;
  server.add("/download/version.xml", silent);
  std::vector<double> on;
  std::vector<double> off;
  for (int run = 0; run < kRuns; ++run) {
    const double withCheck = runOnce(binary, true, server.url(""));
    const double without = runOnce(binary, false, server.url(""));
    if (withCheck < 0 || without < 0) {
      std::fprintf(stderr, "run %d failed\n", run);
      return 1;
    }
    on.push_back(withCheck);
    off.push_back(without);
  }
  const double a = Median(on);
  const double b = Median(off);
  std::printf("cores: %d\n", QThread::idealThreadCount());
  std::printf("start to \"Form Show done\", update check on, site never answers: median %.0f ms of %d runs\n", a,
              kRuns);
  std::printf("start to \"Form Show done\", update check off: median %.0f ms of %d runs\n", b, kRuns);
  std::printf("ratio: %.2fx (goal <= 1.1x)\n", b > 0 ? a / b : 0.0);
  return 0;
}
