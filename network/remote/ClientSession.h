#pragma once
// One remote client's connection, on the client's own thread: reads at most
// 1000 bytes at a time, cuts them into requests, runs the first request of a
// read at once when nothing waits and queues the rest, runs queued requests
// and pushes after 50 ms without incoming data (the idle wait is 500 ms),
// writes the reply pieces the GUI thread hands over, and drops the client
// that breaks a limit. The socket lives and dies on this thread.

#include <QByteArray>
#include <QObject>
#include <QTcpSocket>
#include <QTimer>
#include <chrono>
#include <deque>
#include <memory>

#include "network/remote/RemoteLimits.h"
#include "network/remote/RequestFraming.h"

class ClientChannel;

class ClientSession : public QObject {
  Q_OBJECT
 public:
  static constexpr int kReadBytes = 1000;
  static constexpr int kBusyWaitMs = 50;
  static constexpr int kIdleWaitMs = 500;
  // After the peer has closed, what is queued runs after this pause.
  static constexpr int kDrainDelayMs = 5;

  ClientSession(std::shared_ptr<ClientChannel> channel, const RemoteLimits& limits);
  ~ClientSession() override;

  // Takes over the accepted connection; false when it cannot.
  bool Open(qintptr descriptor);
  bool Finished() const { return finished_; }

  // Something changed in the channel: pieces to write, a request finished, a push, the end.
  void Wake();

 signals:
  void Ended();

 private:
  using Clock = std::chrono::steady_clock;
  // Where a piece ends in everything written so far, and when it was handed to the socket.
  struct PendingWrite {
    qint64 end;
    Clock::time_point queuedAt;
  };

  void ReadAvailable();
  void HandleRead(const QByteArray& bytes);
  bool StartRun(const QString& message);
  void WaitOver();
  void Rearm();
  void WriteOutbox();
  void BytesWritten(qint64 count);
  bool DeadlinesKept();
  void PeerClosed();
  void Drain();
  void Drop(const QString& reason);
  void Finish();
  void LogState(QAbstractSocket::SocketState state);
  void LogError(QAbstractSocket::SocketError error);

  std::shared_ptr<ClientChannel> channel_;
  const RemoteLimits limits_;
  QTcpSocket socket_;
  QTimer wait_;
  FramingState framing_;
  QByteArray opening_;
  bool openingDecided_ = false;
  Clock::time_point unfinishedSince_;
  std::deque<PendingWrite> writes_;
  qint64 handedBytes_ = 0;
  qint64 writtenBytes_ = 0;
  bool running_ = false;
  bool peerClosed_ = false;
  bool closing_ = false;
  bool finished_ = false;
};
