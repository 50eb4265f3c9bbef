#pragma once
// The real program with its remote control on a free port, and a phone's way
// of asking: one request and the reply to it, picked out of the pushes that
// may arrive around it.

#include <QTcpServer>
#include <QTest>

#include "tests/app/ReadyPlayerRun.h"
#include "tests/network/RawClient.h"

class RemotePlayerRun : public ReadyPlayerRun {
 protected:
  static quint16 freePort() {
    QTcpServer probe;
    return probe.listen(QHostAddress::Any, 0) ? probe.serverPort() : 0;
  }

  void SetUp() override {
    port = freePort();
    ASSERT_NE(port, 0);
    ship({QStringLiteral("skins/Retro.zip"), QStringLiteral("Icons.zip")});
  }

  QByteArray remoteSettings() const { return "[Remote Controller]\r\nPort=" + QByteArray::number(port) + "\r\n"; }

  // Started and ready: the ready steps have ended the first run on disk, after the server started.
  bool startReady(PlayerProcess& player) {
    return player.start() && player.waitUntilUp() &&
           QTest::qWaitFor([&] { return settings().hasSection(QStringLiteral("FirstTimeEver")); },
                           kReadyWaitMs);
  }

  // The reply to request, from its echo line to the ";DONE;" after it.
  static QByteArray replyTo(RawClient& client, const QByteArray& request) {
    return client.ask(request, kReadyWaitMs);
  }

  quint16 port = 0;
};
