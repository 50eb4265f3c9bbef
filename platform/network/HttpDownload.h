#pragma once
// One HTTP GET into memory that never holds up the caller: the event loop keeps
// running while it waits, and finished() tells when the answer is in. Bounded
// in time as a whole (connection, headers, redirects and body together), in the
// size of the headers and of the body, so a server that never answers, drips a
// byte now and then, sends header lines without end or a body without end costs
// nothing but the wait. Spoken over a socket of the caller's thread: a transfer
// given up on, or running when the owner goes, ends at once.

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QUrl>
#include <memory>

#include "platform/network/HttpAnswer.h"

class QSslSocket;

class HttpDownload : public QObject {
  Q_OBJECT
 public:
  // Redirects followed before the fetch gives up; none leads from https to http.
  static constexpr int kMaxRedirects = 5;

  explicit HttpDownload(QObject* parent = nullptr);
  ~HttpDownload() override;

  // Starts fetching url: at most maxBytes of body, the whole within timeoutMs.
  // A fetch still running is abandoned first, without a finished() of its own.
  void Start(const QUrl& url, qint64 maxBytes, int timeoutMs);
  // Drops a running fetch; no finished() comes for it.
  void Cancel();
  bool IsRunning() const { return running_; }

  // After finished(): the complete body of a successful answer, or why there is none.
  bool Succeeded() const { return succeeded_; }
  const QByteArray& Body() const { return body_; }
  const QString& ErrorText() const { return error_; }
  // The answer's Content-Type header (say "text/plain; charset=iso-8859-1"); empty when none came.
  const QString& ContentType() const { return contentType_; }

 signals:
  void finished();

 private:
  void connectTo(const QUrl& url);
  void sendRequest();
  void readAvailable();
  void socketClosed();
  void socketFailed();
  void answerRead();
  void timedOut();
  void endLater(const QString& why);
  void end(bool succeeded, const QString& error);
  void dropSocket();

  QSslSocket* socket_ = nullptr;
  std::unique_ptr<HttpAnswer> answer_;
  QUrl url_;
  QTimer deadline_;
  QByteArray body_;
  QString error_;
  QString contentType_;
  qint64 maxBytes_ = 0;
  int redirects_ = 0;
  quint64 generation_ = 0;  // which Start a late answer belongs to
  bool running_ = false;
  bool succeeded_ = false;
};
