#include "library/KnownPaths.h"

#include <QHash>
#include <algorithm>
#include <bit>

#include "core/ThreadShares.h"

namespace {
// Appends name's UTF-8; most names are ASCII, narrowed in place.
void appendUtf8(QByteArray& bytes, QStringView name) {
  const qsizetype at = bytes.size();
  bytes.resize(at + name.size());
  char* out = bytes.data() + at;
  for (const QChar c : name) {
    if (c.unicode() >= 0x80) {
      bytes.resize(at);
      bytes.append(name.toUtf8());
      return;
    }
    *out++ = char(c.unicode());
  }
}
}  // namespace

KnownPaths::KnownPaths(std::vector<TSongPtr> songs, int threads)
    : songs_(std::move(songs)), taken_(songs_.size(), 0) {
  // Hashing 100,000 names costs as much as walking a few thousand folders:
  // it is shared out, and so is the filling of the tables, one a thread.
  const size_t count = std::clamp<size_t>(size_t(std::max(threads, 1)), 1, songs_.size() / 1000 + 1);
  if (songs_.empty()) return;
  std::vector<size_t> hashes(songs_.size());
  const size_t share = (songs_.size() + count - 1) / count;
  // A share that throws (a song's name, memory) throws here once all have ended.
  ThreadShares::Run(int(count), [&](int part) {
    const size_t i = size_t(part);
    const size_t to = std::min(songs_.size(), (i + 1) * share);
    for (size_t song = std::min(songs_.size(), i * share); song < to; ++song)
      hashes[song] = songs_[song]->FileNameHash(0);
  });
  tables_.resize(count);
  ThreadShares::Run(int(count), [&](int table) { fill(size_t(table), hashes); });
}

void KnownPaths::fill(size_t table, const std::vector<size_t>& hashes) {
  const size_t tables = tables_.size();
  size_t size = 0;
  for (const size_t hash : hashes) size += hash % tables == table;
  Table& own = tables_[table];
  own.assign(std::bit_ceil(size * 2 + 1), Slot());
  const size_t mask = own.size() - 1;
  for (size_t song = 0; song < hashes.size(); ++song) {
    const size_t hash = hashes[song];
    if (hash % tables != table) continue;
    size_t slot = (hash / tables) & mask;
    while (own[slot].song) slot = (slot + 1) & mask;
    own[slot] = {hash, songs_[song].get(), quint32(song)};
  }
}

bool KnownPaths::Take(const QString& folder, QStringView name) {
  if (tables_.empty()) return false;
  if (!haveLast_ || folder != lastFolder_) {
    haveLast_ = true;
    lastFolder_ = folder;
    path_.resize(0);
    appendUtf8(path_, folder);
    folderBytes_ = path_.size();
  }
  path_.resize(folderBytes_);
  appendUtf8(path_, name);
  const QByteArrayView path(path_);
  const size_t hash = qHash(path, 0);
  const Table& probed = tables_[hash % tables_.size()];
  const size_t mask = probed.size() - 1;
  // A file the library holds twice is found for both.
  bool taken = false;
  for (size_t slot = (hash / tables_.size()) & mask; probed[slot].song; slot = (slot + 1) & mask) {
    const Slot& found = probed[slot];
    if (found.hash != hash || !found.song->HasFileName(path)) continue;
    taken = taken || !taken_[found.index];
    taken_[found.index] = 1;
  }
  return taken;
}

QStringList KnownPaths::Remaining() const {
  QStringList remaining;
  for (size_t song = 0; song < songs_.size(); ++song) {
    if (!taken_[song]) remaining.append(songs_[song]->GetFileName());
  }
  return remaining;
}
