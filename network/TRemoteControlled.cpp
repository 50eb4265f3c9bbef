/*
 * Keeps a TCP port open for as long as the object lives: a constructor that returns means the
 * server is listening.
 */
#include "network/TRemoteControlled.h"

#include <QTcpServer>
#include <stdexcept>

TRemoteControlled::TRemoteControlled(const QHostAddress& address, int port)
    : server_(std::make_unique<QTcpServer>()) {
  // The range is checked before the cast, which would turn 65536 into 0, the request for a free
  // port.
  if (port < 0 || port > 65535 || !server_->listen(address, quint16(port))) {
    throw std::runtime_error(QStringLiteral("Unable to listen on %1:%2 - %3")
                                 .arg(address.toString())
                                 .arg(port)
                                 .arg(server_->errorString())
                                 .toStdString());
  }
}

TRemoteControlled::~TRemoteControlled() { server_->close(); }

quint16 TRemoteControlled::ServerPort() const { return server_->serverPort(); }
