#pragma once
// The streaming-service thread: owns the one session with the streaming
// library. Created suspended by the object factory; a login request starts it.
// It frees itself when it ends and is never deleted by the factory.

#include <QString>
#include <QThread>
#include <mutex>

class TSpotifyThread : public QThread {
  Q_OBJECT
 public:
  explicit TSpotifyThread(bool createSuspended);
  ~TSpotifyThread() override;

  // Stores the account, raises the login request and starts the thread
  // (ignored while the program closes).
  void Login(const QString& userName, const QString& password);
  bool LoginRequested() const;
  // Ends the session; there is none to end until the streaming service is wired.
  void Logout();
  bool IsLoggedIn() const { return false; }

 protected:
  void run() override;

 private:
  mutable std::mutex mutex_;
  QString userName_;
  QString password_;
  bool loginRequested_ = false;
};
