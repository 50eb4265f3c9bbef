/*
 * Fetches a URL over a QSslSocket, driven by signals: Start() arms the deadline and connectTo()
 * opens the socket, then sendRequest() writes the GET and the arriving bytes go to an HttpAnswer.
 * When that is no longer Reading, answerRead() follows a redirect through connectTo() again or
 * settles the result. Every outcome that is reported goes through end(), which emits finished()
 * once; Cancel() ends a fetch silently.
 */
#include "platform/network/HttpDownload.h"

#include <QSslSocket>

namespace {

// What the socket may hold unread: the answer is read as it comes, so a fast server fills no more.
constexpr qint64 kSocketBufferBytes = 64 * 1024;
constexpr quint16 kHttpPort = 80;
constexpr quint16 kHttpsPort = 443;

bool isRedirect(int status) {
  return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

}  // namespace

HttpDownload::HttpDownload(QObject* parent) : QObject(parent) {
  deadline_.setSingleShot(true);
  connect(&deadline_, &QTimer::timeout, this, &HttpDownload::timedOut);
}

HttpDownload::~HttpDownload() { dropSocket(); }

void HttpDownload::Cancel() {
  // Outdates a failure already queued by endLater(), so it cannot end a later fetch.
  ++generation_;
  running_ = false;
  deadline_.stop();
  dropSocket();
}

void HttpDownload::Start(const QUrl& url, qint64 maxBytes, int timeoutMs) {
  Cancel();
  body_.clear();
  error_.clear();
  contentType_.clear();
  succeeded_ = false;
  maxBytes_ = maxBytes;
  redirects_ = 0;
  running_ = true;
  // Started here and not in connectTo(), so all redirects share one time limit.
  deadline_.start(timeoutMs);
  connectTo(url);
}

void HttpDownload::connectTo(const QUrl& url) {
  dropSocket();
  url_ = url;
  const QString scheme = url.scheme().toLower();
  const bool secure = scheme == QLatin1String("https");
  if (!url.isValid() || url.host().isEmpty() || (!secure && scheme != QLatin1String("http"))) {
    endLater(QStringLiteral("Invalid address <%1>").arg(url.toString()));
    return;
  }
  if (secure && !QSslSocket::supportsSsl()) {
    endLater(QStringLiteral("No TLS for <%1>").arg(url.toString()));
    return;
  }
  answer_ = std::make_unique<HttpAnswer>(maxBytes_);
  socket_ = new QSslSocket(this);
  // With the buffer full the socket stops reading, which holds a fast server back.
  socket_->setReadBufferSize(kSocketBufferBytes);
  connect(socket_, &QSslSocket::readyRead, this, &HttpDownload::readAvailable);
  connect(socket_, &QSslSocket::disconnected, this, &HttpDownload::socketClosed);
  connect(socket_, &QSslSocket::errorOccurred, this, &HttpDownload::socketFailed);
  if (secure) {
    // encrypted comes after the TLS handshake, so the request is never sent in clear on an https
    // connection.
    connect(socket_, &QSslSocket::encrypted, this, &HttpDownload::sendRequest);
    socket_->connectToHostEncrypted(url.host(), static_cast<quint16>(url.port(kHttpsPort)));
  } else {
    connect(socket_, &QSslSocket::connected, this, &HttpDownload::sendRequest);
    socket_->connectToHost(url.host(), static_cast<quint16>(url.port(kHttpPort)));
  }
}

void HttpDownload::sendRequest() {
  if (!socket_) return;
  QByteArray target = url_.toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority | QUrl::RemoveFragment);
  if (target.isEmpty()) target = "/";
  // Keeps an explicit port but drops any user name and password from the Host header.
  const QByteArray host = url_.adjusted(QUrl::RemoveUserInfo).authority(QUrl::FullyEncoded).toUtf8();
  socket_->write("GET " + target + " HTTP/1.1\r\nHost: " + host +
                 "\r\nUser-Agent: Mozilla/5.0\r\nAccept: */*\r\nConnection: close\r\n\r\n");
}

void HttpDownload::readAvailable() {
  if (!socket_ || !answer_) return;
  if (answer_->Feed(socket_->readAll()) != HttpAnswer::State::Reading) answerRead();
}

void HttpDownload::socketClosed() {
  if (!socket_ || !answer_) return;
  // Bytes still in the socket are fed before Closed(), otherwise the tail of the answer would be
  // lost. After this the state is Complete or Failed.
  if (answer_->Feed(socket_->readAll()) == HttpAnswer::State::Reading) answer_->Closed();
  answerRead();
}

void HttpDownload::socketFailed() {
  if (!socket_) return;
  // A server that ends its answer by closing the connection is no failure.
  if (socket_->error() == QAbstractSocket::RemoteHostClosedError) {
    socketClosed();
    return;
  }
  end(false, socket_->errorString());
}

void HttpDownload::answerRead() {
  if (!answer_) return;
  // Taken out of the member because end() and connectTo() both reset answer_ through dropSocket(),
  // while its texts are still needed below.
  const std::unique_ptr<HttpAnswer> answer = std::move(answer_);
  if (answer->state() == HttpAnswer::State::Failed) {
    end(false, answer->ErrorText());
    return;
  }
  const int status = answer->Status();
  const QByteArray location = answer->Header("Location");
  // A redirect status without a Location falls through to the error for statuses outside 200 to
  // 299.
  if (isRedirect(status) && !location.isEmpty()) {
    const QUrl next = url_.resolved(QUrl::fromEncoded(location));
    // Counted before the test, so five redirects are followed and the sixth fails.
    if (++redirects_ > kMaxRedirects) {
      end(false, QStringLiteral("More than %1 redirects from <%2>").arg(kMaxRedirects).arg(url_.toString()));
    } else if (url_.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 &&
               next.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) != 0) {
      end(false, QStringLiteral("Redirect from <%1> to the less safe <%2> refused")
                     .arg(url_.toString(), next.toString()));
    } else {
      connectTo(next);
    }
    return;
  }
  if (status < 200 || status > 299) {
    end(false,
        QStringLiteral("Error transferring %1 - server replied: %2").arg(url_.toString(), answer->Reason()));
    return;
  }
  body_ = answer->Body();
  contentType_ = QString::fromLatin1(answer->Header("Content-Type"));
  end(true, QString());
}

void HttpDownload::timedOut() {
  if (running_) end(false, QStringLiteral("No answer within %1 ms").arg(deadline_.interval()));
}

// Keeps finished() from being emitted inside Start(), before the caller has got control back. The
// generation is copied now and compared when the timer fires.
void HttpDownload::endLater(const QString& why) {
  // Answered on the next turn of the loop, as a real fetch would be.
  QTimer::singleShot(0, this, [this, why, generation = generation_] {
    if (generation == generation_ && running_) end(false, why);
  });
}

void HttpDownload::end(bool succeeded, const QString& error) {
  dropSocket();
  deadline_.stop();
  running_ = false;
  succeeded_ = succeeded;
  error_ = error;
  if (!succeeded) body_.clear();
  // Emitted last, with all results set and running_ false, so a slot may call Start() again.
  emit finished();
}

void HttpDownload::dropSocket() {
  answer_.reset();
  if (!socket_) return;
  QSslSocket* socket = socket_;
  socket_ = nullptr;
  // Disconnected before abort(), whose disconnected signal would otherwise run socketClosed().
  // Deletion is deferred because this may be running inside one of the socket's own signals.
  socket->disconnect(this);
  // Closed at once, whatever the server is doing; nothing waits for it.
  socket->abort();
  socket->deleteLater();
}
