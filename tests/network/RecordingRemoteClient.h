#pragma once
// A remote client that keeps every piece the commands hand it, for tests that
// run requests through the command frame without a socket.

#include <QByteArray>
#include <QList>
#include <QString>

#include "network/remote/RemoteClient.h"

class RecordingRemoteClient : public RemoteClient {
 public:
  explicit RecordingRemoteClient(QString address = QStringLiteral("10.0.0.9")) : address_(std::move(address)) {}

  QString Address() const override { return address_; }
  void Send(const QByteArray& bytes) override { pieces << bytes; }
  void Close() override { closed = true; }
  QByteArray all() const { return pieces.join(); }

  QList<QByteArray> pieces;
  bool closed = false;

 private:
  QString address_;
};
