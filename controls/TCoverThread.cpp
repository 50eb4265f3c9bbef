/*
 * Runs the cover walk on its own thread and lets another thread end it early. An atomic state
 * joins the two sides: RequestStop swaps running for stop-requested, which also cuts short a walk
 * waiting in PauseUnlessStopped. However the walk ends, run sets the state to idle and then tells
 * the sink, if there is one.
 */
#include "controls/TCoverThread.h"

#include <exception>

#include "controls/CoverInitLoad.h"
#include "controls/CoversLoadedSink.h"
#include "platform/log/Log.h"

TCoverThread::TCoverThread(CoverLoadWork work, QObject* parent) : QThread(parent), work_(std::move(work)) {
  // Named for debuggers; QThread gives the system thread this name.
  setObjectName(QStringLiteral("Cover Thread"));
}

TCoverThread::~TCoverThread() {
  // The request must come first, or wait would last for the whole remaining walk.
  RequestStop();
  wait();
}

void TCoverThread::RequestStop() {
  int expected = kRunning;
  if (state_.compare_exchange_strong(expected, kStopRequested)) {
    // Taken so the stop cannot slip in between a pause's test and its wait.
    const std::lock_guard<std::mutex> guard(pauseMutex_);
    pauseWake_.notify_all();
  }
}

void TCoverThread::PauseUnlessStopped(std::chrono::milliseconds pause) {
  std::unique_lock<std::mutex> guard(pauseMutex_);
  pauseWake_.wait_for(guard, pause, [this] { return !IsRunning(); });
}

void TCoverThread::run() {
  Log::enterMethod(QStringLiteral("TCoverThread"));
  try {
    CoverInitLoad(*this, work_);
  } catch (const std::exception& e) {
    Log::error(QStringLiteral("TCoverThread: %1").arg(QString::fromLocal8Bit(e.what())));
  } catch (...) {
    Log::error(QStringLiteral("TCoverThread: unknown error"));
  }
  // Also overwrites a stop request, so the sink finds kIdle here, never kStopRequested.
  state_.store(kIdle);
  if (work_.loaded) work_.loaded->SetCoversLoaded();
  Log::message(QStringLiteral("TCoverThread Done"));
  Log::leaveMethod(QStringLiteral("TCoverThread"));
}
