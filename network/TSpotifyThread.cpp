/*
 * Keeps the account and the login request behind mutex_ and lets Login start the thread when it is
 * not running.
 */
#include "network/TSpotifyThread.h"

#include "core/ProcessValues.h"

TSpotifyThread::TSpotifyThread(bool createSuspended) {
  // The object deletes itself after run() returns, so it must be created with new, and no pointer
  // to it may be used afterwards.
  connect(this, &QThread::finished, this, &QObject::deleteLater);
  if (!createSuspended) start();
}

TSpotifyThread::~TSpotifyThread() = default;

void TSpotifyThread::Login(const QString& userName, const QString& password) {
  if (ApplicationClosing) return;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    userName_ = userName;
    password_ = password;
    loginRequested_ = true;
  }
  if (!isRunning()) start();
}

void TSpotifyThread::Logout() {
  std::lock_guard<std::mutex> lock(mutex_);
  loginRequested_ = false;
}

bool TSpotifyThread::LoginRequested() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return loginRequested_;
}

void TSpotifyThread::run() {
  // The session with the streaming library runs here.
}
