#pragma once
// An engine host that records what the engine tells it: the hints it shows, the requests to stop
// streaming and the stations that ended by themselves (with the thread each came on). The current
// song is whatever a test sets. Safe to read while the library's sync thread writes.

#include <QStringList>
#include <QThread>
#include <atomic>
#include <mutex>

#include "playback/DefaultAudioEngineHost.h"

class RecordingEngineHost : public DefaultAudioEngineHost {
 public:
  void ShowHint(const QString& title, const QString& text) override {
    std::lock_guard<std::mutex> guard(mutex_);
    hints_ << title + QStringLiteral(": ") + text;
  }
  TSongPtr CurrentSong() override {
    std::lock_guard<std::mutex> guard(mutex_);
    return song_;
  }
  void StopStreamedPlayback() override { streamStops_.fetch_add(1); }
  void RadioStreamEnded() override {
    radioEnds_.fetch_add(1);
    std::lock_guard<std::mutex> guard(mutex_);
    lastEndThread_ = QThread::currentThread();
  }

  void setCurrentSong(TSongPtr song) {
    std::lock_guard<std::mutex> guard(mutex_);
    song_ = std::move(song);
  }
  QStringList hints() const {
    std::lock_guard<std::mutex> guard(mutex_);
    return hints_;
  }
  int radioEnds() const { return radioEnds_.load(); }
  int streamStops() const { return streamStops_.load(); }
  QThread* lastEndThread() const {
    std::lock_guard<std::mutex> guard(mutex_);
    return lastEndThread_;
  }

 private:
  mutable std::mutex mutex_;
  QStringList hints_;
  std::atomic<int> radioEnds_{0};
  std::atomic<int> streamStops_{0};
  QThread* lastEndThread_ = nullptr;
  TSongPtr song_;
};
