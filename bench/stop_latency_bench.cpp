// How soon the player takes a stop signal and how fast it then exits: the
// time from exec to the stop signals being held back (launcher) and handled
// (player), and from SIGTERM to the exit of a running player.
// A plain timing tool: run it by hand, it prints milliseconds.

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <vector>

#include "bench/HeadlessPlayerEnvironment.h"

namespace {

constexpr int kRuns = 20;
constexpr int kTimeoutMs = 10000;

// Reads one signal mask from /proc/<pid>/status, where the kernel prints each mask in hex with
// signal n at bit n - 1. SIGTERM is 15 on Linux, so the bit tested is 14, 0x4000. The mask name
// has to include its colon, since what follows it is parsed as the number. A process that is gone
// or a missing line gives false.
bool sigtermIn(qint64 pid, const QByteArray& mask) {
  QFile status(QStringLiteral("/proc/%1/status").arg(pid));
  if (!status.open(QIODevice::ReadOnly)) return false;
  for (const QByteArray& line : status.readAll().split('\n')) {
    if (line.startsWith(mask)) {
      return line.mid(mask.size()).trimmed().toULongLong(nullptr, 16) & (quint64(1) << (SIGTERM - 1));
    }
  }
  return false;
}

struct Summary {
  double median;
  double worst;
};

// Takes a copy, so the sort leaves the caller's order alone. The list must not be empty; of 20
// values, index 10 is taken, the upper of the two middle ones.
Summary summarise(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return {values[values.size() / 2], values.back()};
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  std::vector<double> held, handled, exited;
  for (int run = 0; run < kRuns; ++run) {
    QTemporaryDir root;
    QProcess player;
    player.setProcessEnvironment(HeadlessPlayerEnvironment(root.filePath(QStringLiteral("data"))));
    player.setProgram(QStringLiteral(QORVANE_BINARY));
    player.setProcessChannelMode(QProcess::ForwardedOutputChannel);
    QElapsedTimer clock;
    clock.start();
    player.start();
    if (!player.waitForStarted(kTimeoutMs)) return 1;
    // Subtracted from both signal figures below, so the cost of launching the process stays out of
    // them.
    const double started = clock.nsecsElapsed() / 1e6;
    const qint64 pid = player.processId();
    double heldAt = -1;
    QDeadlineTimer deadline(kTimeoutMs);
    while (!deadline.hasExpired()) {
      // A caught signal counts as held too, because the blocked phase may begin and end between
      // two polls. The loop polls without sleeping to keep the resolution fine.
      if (heldAt < 0 && (sigtermIn(pid, "SigBlk:") || sigtermIn(pid, "SigCgt:")))
        heldAt = clock.nsecsElapsed() / 1e6;
      if (sigtermIn(pid, "SigCgt:")) break;
    }
    held.push_back(heldAt - started);
    handled.push_back(clock.nsecsElapsed() / 1e6 - started);
    // SIGTERM is sent once the lock file appears or the deadline shared with the loop above runs
    // out. This wait is in no figure, so it may sleep.
    const QString lock = root.filePath(QStringLiteral("data/TheQorvane.lock"));
    while (!QFileInfo::exists(lock) && !deadline.hasExpired()) QThread::msleep(5);
    clock.restart();
    player.terminate();
    if (!player.waitForFinished(kTimeoutMs)) return 1;
    exited.push_back(clock.nsecsElapsed() / 1e6);
  }
  const Summary h = summarise(held), c = summarise(handled), e = summarise(exited);
  std::printf("%d runs, milliseconds (median / worst)\n", kRuns);
  std::printf("exec -> stop signals held back:  %8.2f / %8.2f\n", h.median, h.worst);
  std::printf("exec -> stop signals handled:    %8.2f / %8.2f\n", c.median, c.worst);
  std::printf("SIGTERM -> exit of a running one: %8.2f / %8.2f\n", e.median, e.worst);
  return 0;
}
