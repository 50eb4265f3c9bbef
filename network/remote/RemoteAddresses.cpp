/*
 * Turns socket and interface addresses into text, with Dotted giving the peer's address its final
 * form.
 */
#include "network/remote/RemoteAddresses.h"

#include <sys/socket.h>

#include <QNetworkInterface>

namespace RemoteAddresses {

QString Dotted(const QHostAddress& address) {
  bool isIPv4 = false;
  const quint32 ipv4 = address.toIPv4Address(&isIPv4);
  return isIPv4 ? QHostAddress(ipv4).toString() : address.toString();
}

QString PeerOf(qintptr descriptor) {
  // Large enough for either family, as the peer may be IPv4 or IPv6.
  sockaddr_storage storage{};
  socklen_t length = sizeof storage;
  if (::getpeername(int(descriptor), reinterpret_cast<sockaddr*>(&storage), &length) != 0) return QString();
  return Dotted(QHostAddress(reinterpret_cast<const sockaddr*>(&storage)));
}

QString FirstLocalIPv4() {
  for (const QHostAddress& address : QNetworkInterface::allAddresses()) {
    if (address.protocol() == QAbstractSocket::IPv4Protocol && !address.isLoopback())
      return address.toString();
  }
  return QStringLiteral("127.0.0.1");
}

}  // namespace RemoteAddresses
