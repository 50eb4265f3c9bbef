/*
 * Accepts remote connections, gives each one it admits a channel and a thread, and posts pushes to
 * those channels. ServerGetThread takes a descriptor from the listening socket, ends the channel
 * that address already had, puts a new one in the client table and starts its thread; ReapFinished
 * later joins and frees that thread. The table finds clients by address while threads_ owns the
 * threads, so a client no longer in the table can still have a thread to join. Search state is
 * kept apart under searchMutex_, where the pending address decides who receives the songs.
 */
#include "network/remote/TRemoteControlled.h"

#include <unistd.h>

#include <exception>
#include <stdexcept>

#include "network/remote/ClientChannel.h"
#include "network/remote/ClientTable.h"
#include "network/remote/RemoteAddresses.h"
#include "network/remote/RemoteTcpServer.h"
#include "network/remote/TServerThread.h"
#include "platform/log/Log.h"

TRemoteControlled::TRemoteControlled(const QHostAddress& address, int port,
                                     std::shared_ptr<RemoteInterpreter> interpreter,
                                     const RemoteLimits& limits)
    : hostAddress_(RemoteAddresses::FirstLocalIPv4()),
      limits_(limits),
      interpreter_(std::move(interpreter)),
      clients_(std::make_shared<ClientTable>()),
      server_(std::make_unique<RemoteTcpServer>(*this)),
      runContext_(new QObject()),
      port_(port) {
  // The range is tested before the cast, which would otherwise wrap: 65536 would become 0 and open
  // a port of the system's choosing.
  if (port < 0 || port > 65535 || !server_->listen(address, quint16(port))) {
    // The destructor does not run when a constructor throws, so this raw pointer has to be freed
    // here; the smart pointer members clean up by themselves.
    delete runContext_;
    throw std::runtime_error(QStringLiteral("Unable to listen on %1:%2 - %3")
                                 .arg(address.toString())
                                 .arg(port)
                                 .arg(server_->errorString())
                                 .toStdString());
  }
  port_ = server_->serverPort();
  QObject::connect(server_.get(), &QTcpServer::acceptError, server_.get(),
                   [] { Log::message(QStringLiteral("ErrorEvent: error=<Accept>")); });
  Log::message(QStringLiteral("Remote: Created. Ip=<%1>, Port=<%2>").arg(hostAddress_).arg(port_));
}

TRemoteControlled::~TRemoteControlled() {
  Log::message(QStringLiteral("Remote: Destroyed. Ip=<%1>, Port=<%2>").arg(hostAddress_).arg(port_));
  server_->close();
  // Every client ends, in the table or not (one still running what it asked before it closed).
  // None waits for this thread once ended, so the joins below cannot wait on each other.
  clients_->TakeAll();
  // All channels are told to end before the first join, so the threads wind down side by side
  // instead of one after another.
  for (const std::unique_ptr<TServerThread>& thread : threads_) thread->Channel().End();
  for (const std::unique_ptr<TServerThread>& thread : threads_) thread->wait();
  threads_.clear();
  runContext_->deleteLater();
}

quint16 TRemoteControlled::ServerPort() const { return server_->serverPort(); }

void TRemoteControlled::ServerGetThread(qintptr descriptor) {
  ReapFinished();
  const QString address = RemoteAddresses::PeerOf(descriptor);
  // No thread has taken the descriptor over yet, so each early return from here on must close it
  // itself.
  if (address.isEmpty()) {
    Log::error(QStringLiteral("Remote: Unable to tell the address of a client"));
    ::close(int(descriptor));
    return;
  }
  const std::shared_ptr<ClientChannel> old = clients_->Find(address);
  // An address already in the table passes even when the table is full: with a limit of 10 and 10
  // clients, an eleventh address is refused but one of the ten may reconnect.
  if (!old && clients_->Count() >= limits_.maxClients) {
    Log::message(QStringLiteral("Remote: Dropping client. Ip=<%1>, reason=<%2>")
                     .arg(address, DropReason::kTooManyClients));
    ::close(int(descriptor));
    return;
  }
  if (old) {
    try {
      old->End();
    } catch (const std::exception& e) {
      Log::error(QStringLiteral("Error terminating thread <%1>").arg(QString::fromUtf8(e.what())));
    } catch (...) {
      Log::error(QStringLiteral("Error terminating thread"));
    }
  }
  auto channel = std::make_shared<ClientChannel>(address, clients_, interpreter_, runContext_,
                                                 limits_.maxQueuedMessages);
  clients_->Put(channel);
  threads_.push_back(std::make_unique<TServerThread>(descriptor, channel, limits_));
  TServerThread* thread = threads_.back().get();
  // The thread is joined and freed on this thread once it has ended.
  QObject::connect(
      thread, &QThread::finished, server_.get(), [this] { ReapFinished(); }, Qt::QueuedConnection);
  // Started only after the finished signal is connected, so a thread that ends at once is still
  // reaped.
  thread->start();
  Log::message(QStringLiteral("Remote: Client connected. Ip=<%1>").arg(address));
}

void TRemoteControlled::ReapFinished() {
  for (auto it = threads_.begin(); it != threads_.end();) {
    // The thread is joined before erase destroys its object. erase returns the next element, so
    // the iterator advances only in the other branch.
    if ((*it)->isFinished()) {
      (*it)->wait();
      it = threads_.erase(it);
    } else {
      ++it;
    }
  }
}

void TRemoteControlled::AddMessage(const QString& address, const QString& text) {
  if (const std::shared_ptr<ClientChannel> client = clients_->Find(address)) client->AddMessage(text);
}

void TRemoteControlled::BroadcastQueue() { Broadcast(QStringLiteral("GetQueue")); }

void TRemoteControlled::BroadcastNowPlaying() { Broadcast(QStringLiteral("GetNowPlayingSong")); }

void TRemoteControlled::Broadcast(const QString& word) {
  for (const std::shared_ptr<ClientChannel>& client : clients_->All()) {
    // Caught per client, so one failure does not keep the word from the rest.
    try {
      client->AddMessage(word);
    } catch (...) {
      Log::error(QStringLiteral("Remote: Error: unable to update queue on some clients"));
    }
  }
}

QList<TRemoteControlled::ClientState> TRemoteControlled::ClientStates() const {
  QList<ClientState> states;
  for (const std::shared_ptr<ClientChannel>& client : clients_->All()) {
    states << ClientState{client->Address(), !client->Ended(), client->QueuedCount()};
  }
  return states;
}

bool TRemoteControlled::HasClient(const QString& address) const { return clients_->Find(address) != nullptr; }

QString TRemoteControlled::PendingSearchClient() const {
  std::lock_guard lock(searchMutex_);
  return pendingSearchClient_;
}

void TRemoteControlled::SetPendingSearchClient(const QString& address) {
  std::lock_guard lock(searchMutex_);
  pendingSearchClient_ = address;
}

QList<TSongPtr> TRemoteControlled::GetClientResults(const QString& address) const {
  std::lock_guard lock(searchMutex_);
  // An address without stored results gives an empty list.
  return searchResults_.value(address.toLower());
}

void TRemoteControlled::SetClientResults(const QString& address, const QList<TSongPtr>& songs) {
  std::lock_guard lock(searchMutex_);
  searchResults_.insert(address.toLower(), songs);
}

void TRemoteControlled::StreamingResults(const QList<TSongPtr>& songs) {
  // Read through the locking getter, not under a lock held for the whole method: searchMutex_ is
  // not recursive and SetClientResults takes it again.
  const QString address = PendingSearchClient();
  const std::shared_ptr<ClientChannel> client = clients_->Find(address);
  if (!client) {
    Log::message(QStringLiteral("Remote(%1) streaming results dropped: the client has gone").arg(address));
    return;
  }
  // Stored before the push, so the songs are in place when the client reacts to it.
  SetClientResults(address, songs);
  client->AddMessage(QStringLiteral("SpotifySearchResultReady"));
}
