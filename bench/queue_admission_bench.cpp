// A 5,000-song playlist entering the queue: each admission step admits one ready song and rebuilds
// the displayed snapshot (admission and FireQueueChanged), with the view's skip menu kept in step as
// on the main window. Reports the cost of one step over the whole batch, as CPU time of the UI
// thread and as wall-clock time; the goal is under 2 ms even for the last ticks, when the queue
// holds thousands of songs. NO_SKIP_MENU=1 leaves the menu out.
//
// Usage: queue_admission_bench [songs, default 5000]

#include <QApplication>
#include <QElapsedTimer>
#include <QMenu>
#include <QThread>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <memory>
#include <vector>

#include "playback/MainWindowPresence.h"
#include "playback/PlayQueue.h"
#include "playback/PlayQueueObserver.h"
#include "playback/TMyQueue.h"

namespace {

class StandingWindow : public MainWindowPresence {
 public:
  bool MainWindowExists() const override { return true; }
};

// CPU time of this thread: what a tick costs, without the waits of a busy machine.
double threadCpuMs() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

void print(const char* what, const std::vector<double>& ticks) {
  std::vector<double> sorted = ticks;
  std::sort(sorted.begin(), sorted.end());
  double sum = 0;
  for (double t : ticks) sum += t;
  double lastHundred = 0;
  for (size_t i = ticks.size() - std::min<size_t>(100, ticks.size()); i < ticks.size(); ++i)
    lastHundred = std::max(lastHundred, ticks[i]);
  const auto slowest = std::max_element(ticks.begin(), ticks.end()) - ticks.begin();
  std::printf(
      "  %s: mean %.3f ms, median %.3f ms, 99th percentile %.3f ms, max %.3f ms (tick %lld), "
      "slowest of the last 100 %.3f ms\n",
      what, sum / ticks.size(), sorted[sorted.size() / 2], sorted[sorted.size() * 99 / 100], sorted.back(),
      static_cast<long long>(slowest), lastHundred);
}

// Counts the queue's changes, as the main window follows them.
class CountingObserver : public PlayQueueObserver {
 public:
  int changes = 0;

 private:
  void QueueChanged(const QList<TSongPtr>&) override { ++changes; }
  void SongQueued(int, const TSongPtr&) override {}
  void SongUnqueued(int) override {}
  void QueuedCleared() override {}
  void FrontSongTaken(const TSongPtr&) override {}
  void PickRefusedForCredit() override {}
  void PickAnnounced(const QString&, const TSongPtr&, int) override {}
  void CreditShownChanged() override {}
  bool HoldsAdmission() override { return false; }
  void QueueGone() override {}
};

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  const int count = argc > 1 ? std::atoi(argv[1]) : 5000;

  PlayQueue queue;
  CountingObserver events;
  queue.AddObserver(events);
  QWidget window;
  QMenu skipMenu;
  TMyQueue view(&window);
  view.TickByHand();
  view.SetAnimate(true);
  if (!qEnvironmentVariableIsSet("NO_SKIP_MENU")) view.SetSkipMenu(&skipMenu);
  view.SetQueue(&queue);

  QList<TSongPtr> playlist;
  for (int i = 0; i < count; ++i) {
    const QString name = QStringLiteral("Song %1").arg(i);
    playlist << std::make_shared<TSong>(name, "Artist", "Album", "/music/" + name + ".mp3", "Pop", "2001",
                                        "1", "Pop", 200, 3);
  }
  static const StandingWindow standing;
  PeakScanSources sources;
  sources.window = &standing;
  queue.SetPeakScanSources(sources);
  queue.SetMasterQueue(true);
  queue.LockSongs();
  queue.AddSongsToQueueDelayed(playlist, false, true);  // "Place in queue" of the playlist manager
  queue.UnlockSongs();
  QElapsedTimer waited;
  waited.start();
  while (!queue.PendingSongs().isEmpty()) {
    if (waited.elapsed() > 60000) return 1;
    QThread::msleep(10);  // the scanner passes unmeasured picks through on its own thread
  }

  std::vector<double> wall, cpu;
  wall.reserve(count);
  cpu.reserve(count);
  while (!queue.ReadySongs().isEmpty()) {
    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = threadCpuMs();
    queue.AdmitNext();
    cpu.push_back(threadCpuMs() - cpuStart);
    wall.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  std::printf("%d songs admitted in %zu ticks (%d queue-changed events, %lld skip items)\n",
              int(queue.Songs().size()), wall.size(), events.changes,
              static_cast<long long>(skipMenu.actions().size()));
  print("one tick, UI thread CPU", cpu);
  print("one tick, wall clock   ", wall);
  queue.SetMasterQueue(false);
  queue.RemoveObserver(events);
  return 0;
}
