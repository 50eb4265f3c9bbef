#include "platform/network/HttpDownload.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

HttpDownload::HttpDownload(QObject* parent) : QObject(parent), manager_(new QNetworkAccessManager(this)) {
  deadline_.setSingleShot(true);
  connect(&deadline_, &QTimer::timeout, this, &HttpDownload::timedOut);
}

HttpDownload::~HttpDownload() { dropReply(); }

void HttpDownload::Cancel() {
  ++generation_;
  running_ = false;
  dropReply();
}

void HttpDownload::Start(const QUrl& url, qint64 maxBytes, int timeoutMs) {
  Cancel();
  body_.clear();
  error_.clear();
  contentType_.clear();
  succeeded_ = false;
  maxBytes_ = maxBytes;
  running_ = true;
  if (!url.isValid() || url.host().isEmpty()) {
    // Answered on the next turn of the loop, as a real fetch would be.
    const QString why = QStringLiteral("Invalid address <%1>").arg(url.toString());
    QTimer::singleShot(0, this, [this, why, generation = generation_] {
      if (generation == generation_) end(false, why);
    });
    return;
  }
  QNetworkRequest request(url);
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
  reply_ = manager_->get(request);
  connect(reply_, &QNetworkReply::readyRead, this, &HttpDownload::readAvailable);
  connect(reply_, &QNetworkReply::finished, this, &HttpDownload::replyFinished);
  deadline_.start(timeoutMs);
}

void HttpDownload::readAvailable() {
  if (!reply_) return;
  const qint64 announced = reply_->header(QNetworkRequest::ContentLengthHeader).toLongLong();
  if (announced > maxBytes_ || body_.size() + reply_->bytesAvailable() > maxBytes_) {
    end(false, QStringLiteral("The answer is larger than %1 bytes").arg(maxBytes_));
    return;
  }
  body_ += reply_->readAll();
}

void HttpDownload::replyFinished() {
  if (!reply_) return;
  if (reply_->error() != QNetworkReply::NoError) {
    end(false, reply_->errorString());
    return;
  }
  readAvailable();
  if (!reply_) return;
  contentType_ = reply_->header(QNetworkRequest::ContentTypeHeader).toString();
  end(true, QString());
}

void HttpDownload::timedOut() {
  if (reply_) end(false, QStringLiteral("No answer within %1 ms").arg(deadline_.interval()));
}

void HttpDownload::end(bool succeeded, const QString& error) {
  dropReply();
  running_ = false;
  succeeded_ = succeeded;
  error_ = error;
  if (!succeeded) body_.clear();
  emit finished();
}

void HttpDownload::dropReply() {
  deadline_.stop();
  if (!reply_) return;
  QNetworkReply* reply = reply_;
  reply_ = nullptr;
  reply->disconnect(this);
  reply->abort();
  reply->deleteLater();
}
