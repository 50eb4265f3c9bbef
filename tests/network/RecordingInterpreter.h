#pragma once
// An interpreter for the server tests: records every request with its client's
// address and answers it with the request, a line end and ";DONE;". A few
// request words behave badly on purpose.

#include <QCoreApplication>
#include <QList>
#include <QString>
#include <stdexcept>

#include "network/remote/RemoteClient.h"
#include "network/remote/RemoteInterpreter.h"

class RecordingInterpreter : public RemoteInterpreter {
 public:
  struct Seen {
    QString address;
    QString request;
  };

  void OnHandleCommand(RemoteClient& client, const QString& request) override {
    seen << Seen{client.Address(), request};
    if (request == QStringLiteral("Pieces")) {
      // Ten pieces with the GUI's events running between them, as a long command does.
      for (int i = 0; i < 10; ++i) {
        client.Send(QByteArray::number(i) + "\r\n");
        if (i == 4) DuringPieces(client);
        QCoreApplication::processEvents();
      }
    } else if (request == QStringLiteral("Big")) {
      const QByteArray piece(1 << 20, 'x');
      for (int i = 0; i < bigMegabytes; ++i) client.Send(piece);
    } else if (request == QStringLiteral("Throw")) {
      throw std::runtime_error("command failed");
    } else if (request == QStringLiteral("Bye")) {
      client.Send("Bye\r\n");
      client.Close();
      return;
    } else {
      DuringRequest(client, request);
    }
    client.Send(request.toUtf8() + "\r\n;DONE;");
  }

  QStringList requests() const {
    QStringList all;
    for (const Seen& one : seen) all << one.request;
    return all;
  }

  QList<Seen> seen;
  int bigMegabytes = 16;

 protected:
  // Tests that need something to happen inside a command override these.
  virtual void DuringPieces(RemoteClient& /*client*/) {}
  virtual void DuringRequest(RemoteClient& /*client*/, const QString& /*request*/) {}
};
