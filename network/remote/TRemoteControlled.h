#pragma once
// The remote-control server: clients drive the player over TCP. Owned by the
// object factory, which builds it on all local addresses and the configured
// port and rebuilds it when the port changes or the player becomes ready.
// Every connection gets a thread of its own (one per address: a new connection
// from an address ends the old one); requests run on the GUI thread through
// the interpreter. The server owns and joins its threads, so deleting it ends
// every client, also one whose request waits for the GUI thread.

#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QString>
#include <list>
#include <memory>
#include <mutex>

#include "core/TSong.h"
#include "library/StreamingResultReceiver.h"
#include "network/remote/RemoteLimits.h"

class ClientChannel;
class QObject;
class ClientTable;
class RemoteInterpreter;
class RemoteTcpServer;
class TServerThread;

class TRemoteControlled : public StreamingResultReceiver {
 public:
  // One entry of the client table, for checks.
  struct ClientState {
    QString address;
    bool live = false;
    int queuedMessages = 0;
  };

  // Opens the server; throws std::runtime_error when it cannot listen.
  TRemoteControlled(const QHostAddress& address, int port, std::shared_ptr<RemoteInterpreter> interpreter,
                    const RemoteLimits& limits = RemoteLimits());
  // Stops listening, ends every client and joins its thread.
  ~TRemoteControlled() override;
  TRemoteControlled(const TRemoteControlled&) = delete;
  TRemoteControlled& operator=(const TRemoteControlled&) = delete;

  // The port the server listens on (the chosen one when 0 was asked for).
  quint16 ServerPort() const;

  // A request or push for the client of that address; nothing when it is not connected.
  void AddMessage(const QString& address, const QString& text);
  // Every client gets the queue, or the playing song, as if it had asked.
  void BroadcastQueue();
  void BroadcastNowPlaying();

  QList<ClientState> ClientStates() const;
  bool HasClient(const QString& address) const;

  // The client whose streaming search runs.
  QString PendingSearchClient() const;
  void SetPendingSearchClient(const QString& address);
  // A client's last streaming search results, by address without regard to case.
  QList<TSongPtr> GetClientResults(const QString& address) const;
  void SetClientResults(const QString& address, const QList<TSongPtr>& songs);
  // The streaming search a client started ended: its songs are kept for that client, which gets
  // them as a pushed SpotifySearchResultReady; a client gone meanwhile loses them. The songs are
  // shared, so a result queued or playing stays valid when a later search replaces the list.
  void StreamingResults(const QList<TSongPtr>& songs) override;

 private:
  friend class RemoteTcpServer;
  // A connection was accepted (GUI thread).
  void ServerGetThread(qintptr descriptor);
  void Broadcast(const QString& word);
  void ReapFinished();

  const QString hostAddress_;
  const RemoteLimits limits_;
  const std::shared_ptr<RemoteInterpreter> interpreter_;
  const std::shared_ptr<ClientTable> clients_;
  std::unique_ptr<RemoteTcpServer> server_;
  // Requests are handed to the GUI thread through this. A request may delete the server while it
  // runs (a port change): the object goes later, with the events still on their way to it.
  QObject* runContext_;
  // Every thread started and not yet joined, ended or not (GUI thread only).
  std::list<std::unique_ptr<TServerThread>> threads_;
  int port_ = 0;

  mutable std::mutex searchMutex_;
  QString pendingSearchClient_;
  QHash<QString, QList<TSongPtr>> searchResults_;
};
