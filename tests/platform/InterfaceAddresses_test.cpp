// The address a phone on the venue's network reaches this machine at: the first IPv4 address of
// an interface that is up and not a loopback.

#include "platform/network/InterfaceAddresses.h"

#include <gtest/gtest.h>

namespace {

InterfaceAddress entry(const char* address, bool up = true, bool loopback = false) {
  return {QHostAddress(QString::fromLatin1(address)), up, loopback};
}

TEST(InterfaceAddresses, TheFirstReachableIPv4AddressIsChosen) {
  struct Case {
    const char* name;
    QList<InterfaceAddress> addresses;
    const char* expected;
  };
  const Case cases[] = {
      {"nothing", {}, ""},
      {"loopback only", {entry("127.0.0.1", true, true), entry("::1", true, true)}, ""},
      {"the host name's Debian address is a loopback", {entry("127.0.1.1")}, ""},
      {"after the loopback", {entry("127.0.0.1", true, true), entry("192.168.1.20")}, "192.168.1.20"},
      {"an interface that is down is passed over", {entry("10.0.0.5", false), entry("192.168.1.20")},
       "192.168.1.20"},
      {"IPv6 is passed over", {entry("fe80::1"), entry("2001:db8::2"), entry("172.16.0.9")}, "172.16.0.9"},
      {"the first of two", {entry("192.168.1.20"), entry("10.0.0.5")}, "192.168.1.20"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(InterfaceAddresses::FirstReachableIPv4(c.addresses), QString::fromLatin1(c.expected));
  }
}

TEST(InterfaceAddresses, TheSystemsListIsReadable) {
  // Whatever the machine has, the loopback interface is never the answer.
  const QString chosen = InterfaceAddresses::FirstReachableIPv4(InterfaceAddresses::System().All());
  EXPECT_FALSE(chosen.startsWith(QStringLiteral("127.")));
}

}  // namespace
