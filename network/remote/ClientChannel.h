#pragma once
// What one remote client shares between its own thread, the GUI thread and
// the pushes of other threads: the queue of requests and pushes still to run,
// the outbox of reply pieces, the hand-over of a request to the GUI thread and
// back, and the end of the client. The client's thread alone touches its
// socket; everybody else only fills this and wakes that thread.

#include <QByteArray>
#include <QString>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>

#include "network/remote/RemoteClient.h"

class ClientSession;
class ClientTable;
class QObject;
class RemoteInterpreter;

class ClientChannel : public RemoteClient, public std::enable_shared_from_this<ClientChannel> {
 public:
  // A piece of the outbox: bytes to write, or the end of the connection.
  struct Piece {
    QByteArray bytes;
    bool close = false;
  };

  // gui: an object of the GUI thread that lives until every channel has ended.
  ClientChannel(QString address, std::shared_ptr<ClientTable> table,
                std::shared_ptr<RemoteInterpreter> interpreter, QObject* gui, int maxQueuedMessages);

  QString Address() const override { return address_; }
  void Send(const QByteArray& bytes) override;
  // The Disconnect action: out of the table at once, closed once the outbox is written.
  void Close() override;

  // A request or a push, run when the client is idle. Beyond the limit the client is dropped.
  void AddMessage(const QString& text);
  std::optional<QString> TakeMessage();
  int QueuedCount() const;

  // Client thread: hands the request to the GUI thread; false when the client has ended.
  bool PostRun(const QString& message);
  // Whether a request handed over has finished since the last call.
  bool TakeRunFinished();
  std::deque<Piece> TakeOutbox();

  // Any thread: the client leaves the table and its thread ends, dropping what waits. A reason
  // logs the drop.
  void End(const QString& reason = QString());
  // The peer has closed: the client leaves the table while its thread runs what is queued.
  void Leave();
  bool Ended() const;

  // Client thread: the session to wake, or none. False when the client has ended already.
  bool Attach(ClientSession* session);
  void Detach();

 private:
  void RunMessage(const QString& message);
  void WakeLocked();

  const QString address_;
  const std::shared_ptr<ClientTable> table_;
  const std::shared_ptr<RemoteInterpreter> interpreter_;
  const int maxQueuedMessages_;

  mutable std::mutex mutex_;
  QObject* gui_;
  ClientSession* session_ = nullptr;
  std::deque<QString> queue_;
  std::deque<Piece> outbox_;
  bool runFinished_ = false;
  bool closed_ = false;
  bool ended_ = false;
};
