/*
 * Guards one hash of clients with a mutex that each method holds for its whole body. Callers get
 * shared pointers, so a channel they hold outlives its removal from the table.
 */
#include "network/remote/ClientTable.h"

#include "network/remote/ClientChannel.h"

std::shared_ptr<ClientChannel> ClientTable::Find(const QString& address) const {
  std::lock_guard lock(mutex_);
  return clients_.value(Key(address));
}

std::shared_ptr<ClientChannel> ClientTable::Put(const std::shared_ptr<ClientChannel>& client) {
  std::lock_guard lock(mutex_);
  // A new address gets an empty slot here, so old is then null.
  std::shared_ptr<ClientChannel>& slot = clients_[Key(client->Address())];
  std::shared_ptr<ClientChannel> old = std::move(slot);
  slot = client;
  return old;
}

void ClientTable::Remove(const ClientChannel& client) {
  std::lock_guard lock(mutex_);
  const auto found = clients_.find(Key(client.Address()));
  // Compared by identity: a replaced client that ends late must not remove its successor.
  if (found != clients_.end() && found->get() == &client) clients_.erase(found);
}

QList<std::shared_ptr<ClientChannel>> ClientTable::TakeAll() {
  std::lock_guard lock(mutex_);
  QList<std::shared_ptr<ClientChannel>> all = clients_.values();
  clients_.clear();
  return all;
}

QList<std::shared_ptr<ClientChannel>> ClientTable::All() const {
  std::lock_guard lock(mutex_);
  return clients_.values();
}

int ClientTable::Count() const {
  std::lock_guard lock(mutex_);
  return int(clients_.size());
}
