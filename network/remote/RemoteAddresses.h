#pragma once
// Addresses of the remote control as its texts show them: dotted IPv4, with an
// IPv4 address that reaches a dual-stack socket as mapped IPv6 turned back.

#include <QHostAddress>
#include <QString>

namespace RemoteAddresses {

QString Dotted(const QHostAddress& address);
// The peer of an accepted connection; empty when the system does not tell it.
QString PeerOf(qintptr descriptor);
// The first IPv4 address of this machine that is not a loopback one, for the log
// (the server listens on all of them); 127.0.0.1 when there is none.
QString FirstLocalIPv4();

}  // namespace RemoteAddresses
