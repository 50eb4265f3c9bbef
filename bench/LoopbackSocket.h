#pragma once
// A blocking TCP connection to a port of this machine, for benchmarks that talk
// to the player's remote server as a client would.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <QtGlobal>

// The socket (or -1); connected tells whether the connection was made.
inline int ConnectToLoopback(quint16 port, bool* connected) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(port);
  to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  const bool made = fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) == 0;
  if (connected) *connected = made;
  return fd;
}
