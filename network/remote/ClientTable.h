#pragma once
// The connected remote clients by address (compared without regard to case).
// Shared by the accept on the GUI thread, the pushes, the streaming search's
// callback and the clients' own threads, which take themselves out the moment
// they end: whatever the table holds is a live client.

#include <QHash>
#include <QList>
#include <QString>
#include <memory>
#include <mutex>

class ClientChannel;

class ClientTable {
 public:
  std::shared_ptr<ClientChannel> Find(const QString& address) const;
  // Puts the client in; returns the one it replaces, if any.
  std::shared_ptr<ClientChannel> Put(const std::shared_ptr<ClientChannel>& client);
  // Takes the entry of this client out; another client of the same address stays.
  void Remove(const ClientChannel& client);
  QList<std::shared_ptr<ClientChannel>> TakeAll();
  QList<std::shared_ptr<ClientChannel>> All() const;
  int Count() const;

 private:
  static QString Key(const QString& address) { return address.toLower(); }

  mutable std::mutex mutex_;
  QHash<QString, std::shared_ptr<ClientChannel>> clients_;
};
