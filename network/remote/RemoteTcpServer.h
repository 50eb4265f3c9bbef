#pragma once
// The listening socket of the remote control. Each accepted connection goes,
// as its bare descriptor, to the remote controller, which gives it a thread of
// its own; the socket object is made there. Lives on the GUI thread.

#include <QTcpServer>

class TRemoteControlled;

class RemoteTcpServer : public QTcpServer {
  Q_OBJECT
 public:
  explicit RemoteTcpServer(TRemoteControlled& owner) : owner_(owner) {}

 protected:
  void incomingConnection(qintptr descriptor) override;

 private:
  TRemoteControlled& owner_;
};
