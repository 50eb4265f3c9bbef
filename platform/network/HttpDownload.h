#pragma once
// One HTTP GET into memory that never holds up the caller: the event loop keeps
// running while it waits, and finished() tells when the answer is in. Bounded
// both in time and in size, so a server that never answers or sends without end
// costs nothing but the wait.

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QUrl>

class QNetworkAccessManager;
class QNetworkReply;

class HttpDownload : public QObject {
  Q_OBJECT
 public:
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
  void readAvailable();
  void replyFinished();
  void timedOut();
  void end(bool succeeded, const QString& error);
  void dropReply();

  QNetworkAccessManager* manager_;
  QNetworkReply* reply_ = nullptr;
  QTimer deadline_;
  QByteArray body_;
  QString error_;
  QString contentType_;
  qint64 maxBytes_ = 0;
  quint64 generation_ = 0;  // which Start a late answer belongs to
  bool running_ = false;
  bool succeeded_ = false;
};
