#pragma once
// A remote-control client on a raw socket, for the server tests. It connects
// from a loopback address of its choice (127.0.0.2 is another client than
// 127.0.0.1), writes exactly the bytes it is given, and waits for replies while
// the GUI thread's events run, since every request runs there.

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QByteArray>
#include <QDeadlineTimer>
#include <QTest>
#include <cerrno>

class RawClient {
 public:
  // receiveBuffer > 0 shrinks the socket's receive buffer, so a client that stops reading
  // soon holds up the server's writes.
  explicit RawClient(quint16 port, const char* source = "127.0.0.1", int receiveBuffer = 0) {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (receiveBuffer > 0) ::setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
    sockaddr_in from{};
    from.sin_family = AF_INET;
    ::inet_pton(AF_INET, source, &from.sin_addr);
    ::bind(fd_, reinterpret_cast<sockaddr*>(&from), sizeof from);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    ::inet_pton(AF_INET, "127.0.0.1", &to.sin_addr);
    connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&to), sizeof to) == 0;
    ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) | O_NONBLOCK);
  }
  ~RawClient() { close(); }
  RawClient(const RawClient&) = delete;
  RawClient& operator=(const RawClient&) = delete;

  bool connected() const { return connected_; }

  // False once the server has dropped the connection.
  bool send(QByteArrayView bytes) {
    qsizetype done = 0;
    while (done < bytes.size()) {
      const ssize_t n = ::send(fd_, bytes.data() + done, size_t(bytes.size() - done), MSG_NOSIGNAL);
      if (n > 0) {
        done += n;
      } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
        QTest::qWait(1);
      } else {
        return false;
      }
    }
    return true;
  }

  // Runs events until everything received holds marker count times; false on timeout.
  bool readUntil(QByteArrayView marker, int count = 1, int timeoutMs = 5000) {
    return QTest::qWaitFor(
        [&] {
          pull();
          return received.count(marker) >= count;
        },
        timeoutMs);
  }

  // Sends request and ";DONE;" and returns its reply, from its echo line to the ";DONE;" after it,
  // picked out of the pushes that may arrive around it; what came instead when none came in time.
  QByteArray ask(const QByteArray& request, int timeoutMs = 5000) {
    received.clear();
    if (!send(request + ";DONE;")) return "not sent";
    const qsizetype wordEnd = request.indexOf(';');
    const QByteArray echo = (wordEnd < 0 ? request : request.left(wordEnd)) + "\r\n";
    qsizetype start = -1;
    qsizetype end = -1;
    const bool whole = QTest::qWaitFor(
        [&] {
          idle(1);
          start = received.indexOf(echo);
          end = start < 0 ? -1 : received.indexOf(";DONE;", start);
          return end >= 0;
        },
        timeoutMs);
    if (!whole) return "no reply: " + received;
    return received.mid(start, end + 6 - start);
  }

  // Runs events for ms milliseconds, reading what comes.
  void idle(int ms) {
    QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired()) {
      pull();
      QTest::qWait(1);
    }
    pull();
  }

  // Runs events until the server has closed the connection.
  bool waitClosed(int timeoutMs = 5000) {
    return QTest::qWaitFor(
        [this] {
          pull();
          return peerClosed_;
        },
        timeoutMs);
  }

  // Closes at once with a reset instead of an orderly close.
  void reset() {
    const linger hard{1, 0};
    ::setsockopt(fd_, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
    close();
  }

  void close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

  QByteArray received;

 private:
  void pull() {
    if (fd_ < 0) return;
    char buffer[65536];
    for (;;) {
      const ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
      if (n > 0) {
        received.append(buffer, n);
        continue;
      }
      if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) peerClosed_ = true;
      return;
    }
  }

  int fd_ = -1;
  bool connected_ = false;
  bool peerClosed_ = false;
};
