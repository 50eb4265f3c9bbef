#pragma once
// One connected remote client as the command interpreter sees it. Each piece
// handed over is written by the client's own thread at once, in order; the
// interpreter never touches a socket.

#include <QByteArray>
#include <QString>

class RemoteClient {
 public:
  virtual ~RemoteClient() = default;

  // Dotted IPv4 text of the client.
  virtual QString Address() const = 0;
  virtual void Send(const QByteArray& bytes) = 0;
  // Ends the connection once what was sent before is written.
  virtual void Close() = 0;
};
