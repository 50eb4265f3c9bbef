#include "library/OrderedSongMaker.h"

#include <QThread>
#include <exception>

#include "library/FoundSongMaker.h"
#include "library/MadeSongs.h"
#include "library/TFileScannerThread.h"
#include "platform/log/Log.h"

namespace {
// Enough to keep every reader busy; small enough that the walk stays close
// to what is read.
constexpr size_t kMostQueued = 1024;
// A waiting walk is woken when this many songs are ready in order (or none is
// left to read), not for every song: each wake-up costs a reader its core.
constexpr size_t kWakeChunk = 128;
}  // namespace

struct OrderedSongMaker::Job {
  FoundFile file;
  bool done = false;
};

OrderedSongMaker::OrderedSongMaker(FoundSongMaker* make, int threads, const std::atomic<bool>& stop,
                                   MadeSongs& deliver)
    : make_(make), stop_(stop), deliver_(deliver) {
  if (!make_ || threads <= 1) return;
  for (int i = 0; i < threads; ++i) workers_.emplace_back([this] { work(); });
}

OrderedSongMaker::~OrderedSongMaker() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    closing_ = true;
  }
  workWaiting_.notify_all();
  for (std::thread& worker : workers_) worker.join();
}

int OrderedSongMaker::DefaultThreads() { return std::max(2, QThread::idealThreadCount()); }

TSongPtr OrderedSongMaker::makeOne(const QString& root, const QString& path) const {
  if (!make_ || stop_) return nullptr;
  try {
    return make_->MakeSong(root, path);
  } catch (const std::exception& error) {
    Log::error(QStringLiteral("Refreshing library <%1>: %2").arg(path, QString::fromUtf8(error.what())));
  }
  return nullptr;
}

void OrderedSongMaker::Add(const QString& root, const QString& path) {
  if (workers_.empty()) {
    FoundFile file{root, path, makeOne(root, path)};
    deliver_.Deliver(std::move(file));
    return;
  }
  std::vector<Job> ready;
  bool wake = false;
  {
    std::unique_lock<std::mutex> lock(mutex_);
    if (jobs_.size() >= kMostQueued) waitForReady(lock);
    ready = takeReady();
    jobs_.push_back(Job{FoundFile{root, path, nullptr}, false});
    // Readers that are busy need no wake-up; they look for work when done.
    wake = idleWorkers_ > 0;
  }
  if (wake) workWaiting_.notify_one();
  deliver(ready);
}

void OrderedSongMaker::DeliverReady() {
  std::vector<Job> ready;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    ready = takeReady();
  }
  deliver(ready);
}

void OrderedSongMaker::Finish() {
  for (;;) {
    std::vector<Job> ready;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      if (jobs_.empty()) return;
      waitForReady(lock);
      ready = takeReady();
    }
    deliver(ready);
  }
}

void OrderedSongMaker::waitForReady(std::unique_lock<std::mutex>& lock) {
  readyWanted_ = std::min(kWakeChunk, jobs_.size());
  jobDone_.wait(lock, [this] { return readyEnd_ >= readyWanted_; });
  readyWanted_ = 0;
}

std::vector<OrderedSongMaker::Job> OrderedSongMaker::takeReady() {
  std::vector<Job> ready;
  ready.reserve(readyEnd_);
  for (size_t i = 0; i < readyEnd_; ++i) {
    ready.push_back(std::move(jobs_.front()));
    jobs_.pop_front();
  }
  taken_ -= readyEnd_;
  readyEnd_ = 0;
  return ready;
}

void OrderedSongMaker::deliver(std::vector<Job>& jobs) {
  for (Job& job : jobs) deliver_.Deliver(std::move(job.file));
}

void OrderedSongMaker::work() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    ++idleWorkers_;
    workWaiting_.wait(lock, [this] { return closing_ || taken_ < jobs_.size(); });
    --idleWorkers_;
    if (taken_ >= jobs_.size()) return;  // closing, nothing left
    // A deque's elements stay where they are while others are added or the
    // front is taken, so the job may be filled in without the lock.
    Job& job = jobs_[taken_++];
    const QString root = job.file.root;
    const QString path = job.file.path;
    lock.unlock();
    TSongPtr song = makeOne(root, path);
    lock.lock();
    job.file.song = std::move(song);
    job.done = true;
    while (readyEnd_ < jobs_.size() && jobs_[readyEnd_].done) ++readyEnd_;
    if (readyWanted_ > 0 && readyEnd_ >= readyWanted_) jobDone_.notify_one();
  }
}
