#pragma once
// For tests that hand named pipes to code that must never open them: should the code block in
// an open of one all the same, this opens and closes the pipes again and again from a deadline
// on, so that the blocked open returns (and its reads see an end) and the test can report the
// fault instead of hanging.

#include <fcntl.h>
#include <unistd.h>

#include <QFile>
#include <QStringList>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

class PipeRelease {
 public:
  PipeRelease(const QStringList& pipes, int afterMs) {
    for (const QString& pipe : pipes) pipes_.append(QFile::encodeName(pipe));
    thread_ = std::thread([this, afterMs] {
      std::unique_lock<std::mutex> lock(mutex_);
      if (woken_.wait_for(lock, std::chrono::milliseconds(afterMs), [this] { return done_; })) return;
      fired_ = true;
      do {
        for (const QByteArray& pipe : pipes_) {
          const int fd = ::open(pipe.constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
          if (fd >= 0) ::close(fd);
        }
      } while (!woken_.wait_for(lock, std::chrono::milliseconds(50), [this] { return done_; }));
    });
  }
  ~PipeRelease() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      done_ = true;
    }
    woken_.notify_all();
    thread_.join();
  }
  PipeRelease(const PipeRelease&) = delete;
  PipeRelease& operator=(const PipeRelease&) = delete;

  // The deadline passed: something was still blocked, or the test ran too long.
  bool fired() const { return fired_; }

 private:
  QList<QByteArray> pipes_;
  std::mutex mutex_;
  std::condition_variable woken_;
  bool done_ = false;
  std::atomic<bool> fired_{false};
  std::thread thread_;
};
