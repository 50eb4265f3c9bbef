/*
 * Flattens the system's network interfaces into a list of addresses, each carrying its interface's
 * flags, and picks the first usable IPv4 address from such a list. The choice works on the list
 * alone, so it needs no real interfaces.
 */
#include "platform/network/InterfaceAddresses.h"

#include <QNetworkInterface>

namespace {

class SystemInterfaceAddresses : public InterfaceAddresses {
 public:
  QList<InterfaceAddress> All() const override {
    QList<InterfaceAddress> all;
    for (const QNetworkInterface& face : QNetworkInterface::allInterfaces()) {
      // An interface that is enabled but not running, such as one without a cable, counts as down.
      const bool up = face.flags().testFlag(QNetworkInterface::IsUp) &&
                      face.flags().testFlag(QNetworkInterface::IsRunning);
      const bool loopback = face.flags().testFlag(QNetworkInterface::IsLoopBack);
      for (const QNetworkAddressEntry& entry : face.addressEntries()) all.append({entry.ip(), up, loopback});
    }
    return all;
  }
};

}  // namespace

QString InterfaceAddresses::FirstReachableIPv4(const QList<InterfaceAddress>& addresses) {
  for (const InterfaceAddress& entry : addresses) {
    // Checks the address as well as the interface flag, so 127.x.x.x is skipped wherever it is
    // configured.
    if (!entry.up || entry.loopback || entry.address.isLoopback()) continue;
    if (entry.address.protocol() != QAbstractSocket::IPv4Protocol) continue;
    return entry.address.toString();
  }
  return {};
}

const InterfaceAddresses& InterfaceAddresses::System() {
  static const SystemInterfaceAddresses system;
  return system;
}
