#pragma once
// Asks the update site whether a newer program version exists: the site's
// download/version.xml names the newest version and its release notes. A
// check never holds anything up: the connection test and the document come in
// while the event loop runs, and finished() tells the outcome. Every failure is
// logged and counts as no update; the version and notes of the last document
// read stay until another one is read.

#include <QObject>
#include <QString>
#include <QTcpSocket>
#include <QTimer>

#include "platform/network/HttpDownload.h"

class UpdateCheck : public QObject {
  Q_OBJECT
 public:
  static constexpr int kConnectTimeoutMs = 3000;
  static constexpr int kTimeoutMs = 10000;
  static constexpr qint64 kMaxDocumentBytes = 64 * 1024;

  explicit UpdateCheck(QString site, QObject* parent = nullptr);

  // Shorter waits for tests.
  void SetTimeouts(int connectMs, int transferMs) {
    connectTimeoutMs_ = connectMs;
    transferTimeoutMs_ = transferMs;
  }

  // Starts a check; one already running goes on and its finished() serves both.
  void Start();
  // Checks and waits for the outcome, the event loop running meanwhile (the window paints).
  bool CheckAndWait();
  bool IsRunning() const { return running_; }

  // Of the last document read: the newest version ("5.2.0.5") and the release notes, "\n" between lines.
  const QString& OnlineVersion() const { return onlineVersion_; }
  const QString& Revisions() const { return revisions_; }
  // The outcome of the last check that finished.
  bool NewerVersionFound() const { return newer_; }

 signals:
  // newer: the site names a newer version than the program's own.
  void finished(bool newer);

 private:
  void connectionTested(bool connected);
  void documentArrived();
  bool evaluate(QString* failure);
  void end(bool newer);

  QString site_;
  QTcpSocket probe_;
  QTimer probeDeadline_;
  HttpDownload document_;
  QString onlineVersion_;
  QString revisions_;
  int connectTimeoutMs_ = kConnectTimeoutMs;
  int transferTimeoutMs_ = kTimeoutMs;
  bool running_ = false;
  bool newer_ = false;
};
