// Copying a playlist to a device folder: the time and throughput of a copy
// through DeviceCopy against a plain file-by-file copy of the same songs, the
// longest the GUI thread went without its timer while the worker copied, and
// the time of a second copy that finds every song there already.
//
// Usage: device_copy_bench [songs] [MiB-per-song] [target-folder]   (default 40 8, a temporary folder)

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <cstdlib>

#include "library/FileMove.h"
#include "library/playlistmanager/DeviceCopy.h"

namespace {

class EndWaiter : public DeviceCopyObserver {
 public:
  void FileStarted(const QString&) override { ++started; }
  void CopyEnded(const DeviceCopyResult& value) override {
    result = value;
    ended = true;
  }
  int started = 0;
  bool ended = false;
  DeviceCopyResult result;
};

struct Run {
  double seconds = 0;
  double longestGuiGapMs = 0;
  DeviceCopyResult result;
};

// Copies on the worker while the GUI thread ticks a 1 ms timer and notes its longest wait.
Run CopyThroughDeviceCopy(const QStringList& files, const QString& folder) {
  EndWaiter waiter;
  DeviceCopy copy(waiter);
  QElapsedTimer sinceTick;
  double longest = 0;
  QTimer tick;
  tick.setInterval(1);
  QObject::connect(&tick, &QTimer::timeout, [&] {
    longest = std::max(longest, sinceTick.nsecsElapsed() / 1e6);
    sinceTick.restart();
  });
  QElapsedTimer clock;
  clock.start();
  sinceTick.start();
  tick.start();
  copy.Start(files, folder);
  while (!waiter.ended) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  Run run;
  run.seconds = clock.nsecsElapsed() / 1e9;
  run.longestGuiGapMs = longest;
  run.result = waiter.result;
  return run;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  const int songs = argc > 1 ? std::atoi(argv[1]) : 40;
  const int mib = argc > 2 ? std::atoi(argv[2]) : 8;
  QTemporaryDir root(argc > 3 ? QString::fromLocal8Bit(argv[3]) + QStringLiteral("/device_copy_bench-XXXXXX")
                              : QDir::tempPath() + QStringLiteral("/device_copy_bench-XXXXXX"));

  QByteArray bytes(mib << 20, Qt::Uninitialized);
  for (int i = 0; i < bytes.size(); ++i) bytes[i] = char((i * 131 + i / 7919) & 0xff);
  QStringList files;
  QDir().mkpath(root.filePath(QStringLiteral("music")));
  for (int s = 0; s < songs; ++s) {
    const QString path = root.filePath(QStringLiteral("music/Song %1.mp3").arg(s));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
      std::fprintf(stderr, "cannot write the songs in %s\n", qPrintable(root.path()));
      return 1;
    }
    files << path;
  }
  const double totalMiB = double(songs) * mib;

  const QString plainFolder = root.filePath(QStringLiteral("plain"));
  QDir().mkpath(plainFolder);
  QElapsedTimer clock;
  clock.start();
  for (const QString& path : files) FileMove::CopyFile(path, DeviceCopy::DestinationOf(plainFolder, path));
  const double plainSeconds = clock.nsecsElapsed() / 1e9;

  const QString deviceFolder = root.filePath(QStringLiteral("device"));
  QDir().mkpath(deviceFolder);
  const Run first = CopyThroughDeviceCopy(files, deviceFolder);
  const Run second = CopyThroughDeviceCopy(files, deviceFolder);

  std::printf("songs %d x %d MiB (%.0f MiB)\n", songs, mib, totalMiB);
  std::printf("plain file-by-file copy: %.3f s, %.1f MiB/s\n", plainSeconds, totalMiB / plainSeconds);
  std::printf("DeviceCopy:              %.3f s, %.1f MiB/s, %d copied, longest GUI wait %.1f ms\n",
              first.seconds, totalMiB / first.seconds, first.result.copied, first.longestGuiGapMs);
  std::printf("second copy (all there): %.4f s, %d skipped\n", second.seconds, second.result.skipped);
  return first.result.copied == songs && second.result.skipped == songs ? 0 : 1;
}
