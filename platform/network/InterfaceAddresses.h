#pragma once
// This machine's network addresses as a phone on the venue's network would reach it. The host
// name's own address is useless for that on Debian (127.0.1.1), so the addresses come from the
// network interfaces; tests answer with their own list.

#include <QHostAddress>
#include <QList>
#include <QString>

struct InterfaceAddress {
  QHostAddress address;
  bool up = false;
  bool loopback = false;
};

class InterfaceAddresses {
 public:
  virtual ~InterfaceAddresses() = default;
  // Every address of every interface, in the system's order.
  virtual QList<InterfaceAddress> All() const = 0;

  // The first IPv4 address of an interface that is up and not a loopback, in dotted form;
  // empty when there is none.
  static QString FirstReachableIPv4(const QList<InterfaceAddress>& addresses);
  // The system's interfaces, read at each call.
  static const InterfaceAddresses& System();
};
