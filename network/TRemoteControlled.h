#pragma once
// The remote-control server: clients drive the player over TCP. Owned by the
// object factory, which builds it on all local addresses and the configured
// port and rebuilds it when the port changes.

#include <QHostAddress>
#include <memory>

class QTcpServer;

class TRemoteControlled {
 public:
  // Opens the server; throws std::runtime_error when it cannot listen.
  TRemoteControlled(const QHostAddress& address, int port);
  // Closes and frees the server socket.
  ~TRemoteControlled();
  TRemoteControlled(const TRemoteControlled&) = delete;
  TRemoteControlled& operator=(const TRemoteControlled&) = delete;

  // The port the server listens on (the chosen one when 0 was asked for).
  quint16 ServerPort() const;

 private:
  std::unique_ptr<QTcpServer> server_;
};
