#pragma once
// Walks the local freedb folder on a thread of its own: every regular file (links not followed,
// subfolders included) whose name matches "*to*.*" (as Windows matches it) is reported, then the end. The
// reports are queued to the receiver's thread, so the reading happens there.

#include <QString>
#include <QThread>
#include <atomic>

class LocalDbScanner : public QThread {
  Q_OBJECT
 public:
  explicit LocalDbScanner(QObject* parent = nullptr) : QThread(parent) {}
  // Stops the walk and waits for the thread.
  ~LocalDbScanner() override;

  // Starts a walk of folder; does nothing while one runs.
  void Scan(const QString& folder);

 signals:
  void LocalDBScanFileFound(const QString& folder, const QString& path);
  void LocalDBScanReady();

 protected:
  void run() override;

 private:
  QString folder_;
  std::atomic<bool> stop_{false};
};
