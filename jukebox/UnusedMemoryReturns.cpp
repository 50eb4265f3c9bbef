/*
 * Hands freed memory back at each turn of a timer, on a worker thread that is started anew each
 * time and shares its progress through atomics.
 */
#include "jukebox/UnusedMemoryReturns.h"

#include <QElapsedTimer>

#include "platform/log/Log.h"
#include "platform/memory/ReturnUnusedMemory.h"

UnusedMemoryReturns::UnusedMemoryReturns(std::chrono::milliseconds every) {
  // A coarse timer: the minute it fires does not matter, and it may wait for other wake-ups.
  timer_.setTimerType(Qt::VeryCoarseTimer);
  timer_.setInterval(every);
  QObject::connect(&timer_, &QTimer::timeout, [this] { StartReturn(); });
  timer_.start();
}

UnusedMemoryReturns::~UnusedMemoryReturns() {
  // Stopped first, so no new worker can start. A std::thread destroyed while joinable would end
  // the program, hence the join.
  timer_.stop();
  if (worker_.joinable()) worker_.join();
}

void UnusedMemoryReturns::StartReturn() {
  if (working_.load()) return;
  if (worker_.joinable()) worker_.join();  // ended already: working_ was cleared at its end
  // Set before the thread starts; set later, it could overwrite the worker's own clearing and
  // block further returns.
  working_.store(true);
  worker_ = std::thread([this] {
    ReturnNow();
    working_.store(false);
  });
}

std::thread::id UnusedMemoryReturns::LastThread() const { return lastThread_.load(); }

void UnusedMemoryReturns::ReturnNow() {
  const long long before = ResidentAnonymousKb();
  QElapsedTimer took;
  took.start();
  ReturnUnusedMemory();
  const qint64 ms = took.elapsed();
  lastThread_.store(std::this_thread::get_id());
  returns_.fetch_add(1);
  const long long after = ResidentAnonymousKb();
  // Negative readings are not compared. A drop of 2500 KB is logged as 2 MB, rounded down.
  if (before >= 0 && after >= 0 && before - after >= 1024)
    Log::message(QStringLiteral("Memory: %1 MB of freed memory handed back to the system in %2 ms, %3 MB resident")
                     .arg((before - after) / 1024)
                     .arg(ms)
                     .arg(after / 1024));
}
