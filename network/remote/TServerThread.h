#pragma once
// The thread of one connected remote client. It owns the client's socket (made
// and closed on this thread) and runs the connection until the client closes,
// breaks a limit, is disconnected, connects again or the server goes. The
// server owns the thread and joins it; it never frees itself.

#include <QString>
#include <QThread>
#include <memory>

#include "network/remote/RemoteLimits.h"

class ClientChannel;

class TServerThread : public QThread {
  Q_OBJECT
 public:
  TServerThread(qintptr descriptor, std::shared_ptr<ClientChannel> channel, const RemoteLimits& limits);
  ~TServerThread() override;

  ClientChannel& Channel() const { return *channel_; }
  // A request or a push for this client.
  void AddMessage(const QString& text);

 protected:
  void run() override;

 private:
  void ClientExecute();

  const qintptr descriptor_;
  const std::shared_ptr<ClientChannel> channel_;
  const RemoteLimits limits_;
};
