#include "core/BackgroundFileSaver.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "core/ProcessValues.h"
#include "platform/log/Log.h"

struct BackgroundFileSaver::State {
  std::mutex mutex;
  std::condition_variable changed;
  struct Queued {
    QString path;
    QByteArray bytes;
    QString failureLine;
    unsigned mode;
  };
  // What waits, in the order handed over; one entry a path, the newest bytes.
  std::vector<Queued> queued;
  bool saving = false;  // a thread is at work (it takes the queue until it is empty)
  int waiters = 0;      // callers in WaitUntilSaved

  bool idle() const { return queued.empty() && !saving; }
};

namespace {

std::atomic<bool> holdUntilWaitedFor{false};

void saveQueued(const std::shared_ptr<BackgroundFileSaver::State>& state) {
  std::unique_lock lock(state->mutex);
  while (!state->queued.empty()) {
    state->changed.wait(lock, [&state] { return !holdUntilWaitedFor.load() || state->waiters > 0; });
    const BackgroundFileSaver::State::Queued next = std::move(state->queued.front());
    state->queued.erase(state->queued.begin());
    lock.unlock();
    QString reason;
    if (!SavedFile::Save(next.path, next.bytes, &reason, next.mode)) Log::error(next.failureLine + reason);
    lock.lock();
  }
  state->saving = false;
  state->changed.notify_all();
}

}  // namespace

BackgroundFileSaver::BackgroundFileSaver(QString lateLine)
    : lateLine_(std::move(lateLine)), state_(std::make_shared<State>()) {}

BackgroundFileSaver::~BackgroundFileSaver() {
  // A save that hangs (a disk that stopped answering) must not hold up the exit.
  if (!WaitUntilSaved(QDeadlineTimer(kExitThreadWaitMs))) {
    Log::error(lateLine_.arg(kExitThreadWaitMs));
  }
}

void BackgroundFileSaver::Save(const QString& path, const QByteArray& bytes, const QString& failureLine,
                               unsigned mode) {
  bool start = false;
  {
    const std::lock_guard lock(state_->mutex);
    bool replaced = false;
    for (State::Queued& entry : state_->queued) {
      if (entry.path == path) {
        entry = {path, bytes, failureLine, mode};
        replaced = true;
      }
    }
    if (!replaced) state_->queued.push_back({path, bytes, failureLine, mode});
    start = !std::exchange(state_->saving, true);
  }
  if (!start) return;
  // The thread holds the state too: a saver gone meanwhile leaves it whole.
  try {
    std::thread([state = state_] { saveQueued(state); }).detach();
  } catch (const std::system_error&) {
    // No thread to be had: saved here, as it would be without one.
    saveQueued(state_);
  }
}

bool BackgroundFileSaver::WaitUntilSaved(QDeadlineTimer deadline) {
  std::unique_lock lock(state_->mutex);
  ++state_->waiters;
  state_->changed.notify_all();
  bool saved = true;
  if (deadline.isForever()) {
    state_->changed.wait(lock, [this] { return state_->idle(); });
  } else {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(deadline.remainingTime());
    saved = state_->changed.wait_until(lock, until, [this] { return state_->idle(); });
  }
  --state_->waiters;
  return saved;
}

void BackgroundFileSaver::HoldSavesUntilWaitedForForTest(bool hold) { holdUntilWaitedFor.store(hold); }
