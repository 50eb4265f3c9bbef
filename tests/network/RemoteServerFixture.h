#pragma once
// A remote-control server on a free port of all local addresses, with an
// interpreter of the test's choice, and the check run after every step: each
// entry of the client table is a live client and no queue is over its limit.

#include <gtest/gtest.h>

#include <QHostAddress>
#include <QTest>
#include <memory>

#include "network/remote/TRemoteControlled.h"
#include "platform/log/Log.h"
#include "tests/network/RecordingInterpreter.h"

class RemoteServerFixture : public ::testing::Test {
 protected:
  void SetUp() override { Log::memory().clear(); }
  void TearDown() override {
    server.reset();
    // The requests still on their way to the GUI thread go with the old server's events.
    QCoreApplication::processEvents();
  }

  void start(const RemoteLimits& chosen = RemoteLimits()) {
    limits = chosen;
    server = std::make_unique<TRemoteControlled>(QHostAddress(QHostAddress::Any), 0, interpreter, limits);
  }
  quint16 port() const { return server->ServerPort(); }

  bool waitForClient(const QString& address, bool present = true) {
    return QTest::qWaitFor([&] { return server->HasClient(address) == present; }, 5000);
  }
  static bool logged(const QString& text) { return Log::memory().toText().contains(text); }
  static bool waitForLog(const QString& text, int timeoutMs = 5000) {
    return QTest::qWaitFor([&] { return logged(text); }, timeoutMs);
  }
  static QString dropLine(const QString& address, const QString& reason) {
    return QStringLiteral("Remote: Dropping client. Ip=<%1>, reason=<%2>").arg(address, reason);
  }

  void expectTableConsistent() const {
    for (const TRemoteControlled::ClientState& state : server->ClientStates()) {
      EXPECT_TRUE(state.live) << "ended client still in the table: " << qPrintable(state.address);
      EXPECT_LE(state.queuedMessages, limits.maxQueuedMessages) << qPrintable(state.address);
    }
  }

  std::shared_ptr<RecordingInterpreter> interpreter = std::make_shared<RecordingInterpreter>();
  RemoteLimits limits;
  std::unique_ptr<TRemoteControlled> server;
};
