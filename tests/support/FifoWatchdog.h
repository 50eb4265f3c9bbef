#pragma once
// A bounded wait for code that must never block on a named pipe: should the
// code under test still be running when the time is up, the watchdog opens
// the pipe itself (read and write, which never blocks), so that whatever open
// or read hangs on it returns, and the test fails instead of hanging.

#include <fcntl.h>
#include <unistd.h>

#include <QFile>
#include <QString>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

class FifoWatchdog {
 public:
  FifoWatchdog(const QString& fifo, std::chrono::seconds limit) : path_(QFile::encodeName(fifo)) {
    thread_ = std::thread([this, limit] {
      std::unique_lock<std::mutex> lock(mutex_);
      if (done_.wait_for(lock, limit, [this] { return finished_; })) return;
      fired_ = true;
      // Kept open until the end, so a writer let through never meets a closed pipe.
      fd_ = ::open(path_.constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    });
  }
  ~FifoWatchdog() {
    Finish();
    if (fd_ >= 0) ::close(fd_);
  }
  FifoWatchdog(const FifoWatchdog&) = delete;
  FifoWatchdog& operator=(const FifoWatchdog&) = delete;

  // The code under test has returned; true when it did so without the watchdog.
  bool Finish() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      finished_ = true;
    }
    done_.notify_all();
    if (thread_.joinable()) thread_.join();
    return !fired_;
  }

 private:
  QByteArray path_;
  std::mutex mutex_;
  std::condition_variable done_;
  bool finished_ = false;
  std::atomic<bool> fired_{false};
  int fd_ = -1;
  std::thread thread_;
};
