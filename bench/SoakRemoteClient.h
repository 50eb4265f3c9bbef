#pragma once
// A blocking remote-control client for the soak benchmark: the real protocol on
// 127.0.0.1, every request with a deadline, and the three ways a venue's phone
// leaves: an orderly "Disconnect", a reset, or vanishing with the socket left open.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QByteArray>
#include <QElapsedTimer>

#include "bench/LoopbackSocket.h"

class SoakRemoteClient {
 public:
  explicit SoakRemoteClient(quint16 port) { fd_ = ConnectToLoopback(port, &connected_); }
  ~SoakRemoteClient() { Close(); }
  SoakRemoteClient(const SoakRemoteClient&) = delete;
  SoakRemoteClient& operator=(const SoakRemoteClient&) = delete;

  bool Connected() const { return connected_; }

  // Sends the request with its ";DONE;" and returns the reply from its echo line to the
  // ";DONE;" after it; empty when none came within the deadline or the server closed.
  QByteArray Ask(const QByteArray& request, int deadlineMs = 30000) {
    const QByteArray bytes = request + ";DONE;";
    if (::send(fd_, bytes.constData(), size_t(bytes.size()), MSG_NOSIGNAL) != bytes.size()) return {};
    const qsizetype wordEnd = request.indexOf(';');
    const QByteArray echo = (wordEnd < 0 ? request : request.left(wordEnd)) + "\r\n";
    QByteArray received;
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < deadlineMs) {
      const qsizetype start = received.indexOf(echo);
      const qsizetype end = start < 0 ? -1 : received.indexOf(";DONE;", start);
      if (end >= 0) return received.mid(start, end + 6 - start);
      pollfd wait{fd_, POLLIN, 0};
      if (::poll(&wait, 1, int(deadlineMs - clock.elapsed()) + 1) <= 0) continue;
      char buffer[65536];
      const ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
      if (n <= 0) return {};
      received.append(buffer, n);
    }
    return {};
  }

  // Closes with a reset instead of an orderly close.
  void Reset() {
    const linger hard{1, 0};
    ::setsockopt(fd_, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
    Close();
  }

  // Hands the socket over without closing it: the peer sees nothing, as when a phone leaves the
  // venue's network. The caller closes the descriptor at the end of the run.
  int Abandon() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }

  void Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_ = -1;
  bool connected_ = false;
};
