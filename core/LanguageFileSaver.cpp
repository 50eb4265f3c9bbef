#include "core/LanguageFileSaver.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "core/ProcessValues.h"
#include "platform/files/SavedFile.h"
#include "platform/log/Log.h"

struct LanguageFileSaver::State {
  std::mutex mutex;
  std::condition_variable changed;
  // What waits, in the order handed over; one entry a path, the newest bytes.
  std::vector<std::pair<QString, QByteArray>> queued;
  bool saving = false;  // a thread is at work (it takes the queue until it is empty)

  bool idle() const { return queued.empty() && !saving; }
};

namespace {

void saveQueued(const std::shared_ptr<LanguageFileSaver::State>& state) {
  std::unique_lock lock(state->mutex);
  while (!state->queued.empty()) {
    const std::pair<QString, QByteArray> next = std::move(state->queued.front());
    state->queued.erase(state->queued.begin());
    lock.unlock();
    QString reason;
    if (!SavedFile::Save(next.first, next.second, &reason)) {
      Log::error(QStringLiteral("ERROR during translation! Unable to write <%1> - ").arg(next.first) +
                 SavedFile::FailureText(next.first, reason));
    }
    lock.lock();
  }
  state->saving = false;
  state->changed.notify_all();
}

}  // namespace

LanguageFileSaver::LanguageFileSaver() : state_(std::make_shared<State>()) {}

LanguageFileSaver::~LanguageFileSaver() {
  // A save that hangs (a disk that stopped answering) must not hold up the exit.
  if (!WaitUntilSaved(QDeadlineTimer(kExitThreadWaitMs))) {
    Log::error(QStringLiteral("ERROR during translation! The language file was not saved within %1 ms - left "
                              "to the end of the process")
                   .arg(kExitThreadWaitMs));
  }
}

void LanguageFileSaver::Save(const QString& path, const QByteArray& bytes) {
  bool start = false;
  {
    const std::lock_guard lock(state_->mutex);
    bool replaced = false;
    for (auto& [queuedPath, queuedBytes] : state_->queued) {
      if (queuedPath == path) {
        queuedBytes = bytes;
        replaced = true;
      }
    }
    if (!replaced) state_->queued.emplace_back(path, bytes);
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

bool LanguageFileSaver::WaitUntilSaved(QDeadlineTimer deadline) {
  std::unique_lock lock(state_->mutex);
  if (deadline.isForever()) {
    state_->changed.wait(lock, [this] { return state_->idle(); });
    return true;
  }
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(deadline.remainingTime());
  return state_->changed.wait_until(lock, until, [this] { return state_->idle(); });
}
