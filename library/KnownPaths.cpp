/*
 * Finds which songs of a given list lie at the paths asked about, and lists those never asked for.
 * The constructor hashes the songs' paths on several threads and spreads them over hash tables,
 * one filled by each thread, so the filling needs no lock. Take and TakeAll build folder plus name
 * as UTF-8, probe one table and mark the songs found in taken_, which Remaining reads at the end.
 * Both write shared buffers and marks without a lock, so calls on one object must not overlap.
 */
#include "library/KnownPaths.h"

#include <QHash>
#include <algorithm>
#include <bit>
#include <new>
#include <type_traits>
#include <utility>

#include "core/ThreadShares.h"
#include "platform/memory/ZeroedBlock.h"

namespace {
// Appends name's UTF-8; most names are ASCII, narrowed in place.
void appendUtf8(QByteArray& bytes, QStringView name) {
  const qsizetype at = bytes.size();
  bytes.resize(at + name.size());
  char* out = bytes.data() + at;
  for (const QChar c : name) {
    if (c.unicode() >= 0x80) {
      // Drops what was narrowed so far and encodes the whole name again, so nothing is appended
      // twice.
      bytes.resize(at);
      bytes.append(name.toUtf8());
      return;
    }
    *out++ = char(c.unicode());
  }
}

// Songs a share reads ahead of the one it hashes: each lies elsewhere on the heap.
constexpr size_t kReadAhead = 8;
// A table from this size on is a block of its own.
constexpr size_t kBlockFrom = size_t(1) << 20;
}  // namespace

KnownPaths::Table::~Table() {
  if (ownBlock_) ZeroedBlock::Free(slots_, size_ * sizeof(Slot));
}

// Moving small_ keeps its buffer, so slots_ stays valid; the emptied source no longer owns a block
// to free.
KnownPaths::Table::Table(Table&& other) noexcept
    : small_(std::move(other.small_)),
      slots_(std::exchange(other.slots_, nullptr)),
      size_(std::exchange(other.size_, 0)),
      ownBlock_(std::exchange(other.ownBlock_, false)) {}

void KnownPaths::Table::Make(size_t size) {
  // The destructor frees a block without destroying its slots.
  static_assert(std::is_trivially_destructible_v<Slot>);
  if (size * sizeof(Slot) < kBlockFrom) {
    small_.assign(size, Slot());
    slots_ = small_.data();
  } else {
    // Zeroed memory serves as empty slots: probing stops at a null song.
    slots_ = static_cast<Slot*>(ZeroedBlock::Allocate(size * sizeof(Slot)));
    ownBlock_ = true;
  }
  size_ = size;
}

KnownPaths::KnownPaths(std::vector<TSongPtr> songs, int threads)
    : songs_(std::move(songs)), taken_(songs_.size(), 0) {
  // Hashing 100,000 names costs as much as walking a few thousand folders:
  // it is shared out, and so is the filling of the tables, one a thread.
  const size_t count = std::clamp<size_t>(size_t(std::max(threads, 1)), 1, songs_.size() / 1000 + 1);
  // tables_ stays empty here, which the lookups test before they divide by its size.
  if (songs_.empty()) return;
  std::vector<size_t> hashes(songs_.size());
  // Rounded up so no song is left over: 2,500 songs on 8 threads give 3 shares, of 834, 834 and
  // 832.
  const size_t share = (songs_.size() + count - 1) / count;
  // A share that throws (a song's name, memory) throws here once all have ended.
  ThreadShares::Run(int(count), [&](int part) {
    const size_t i = size_t(part);
    const size_t from = std::min(songs_.size(), i * share);
    const size_t to = std::min(songs_.size(), (i + 1) * share);
    for (size_t song = from; song < to; ++song) {
      if (song + kReadAhead < to) __builtin_prefetch(songs_[song + kReadAhead].get());
      // Must equal the qHash with seed 0 that lookups take of the UTF-8 path, or no song would be
      // found.
      hashes[song] = songs_[song]->FileNameHash(0);
    }
  });
  tables_.resize(count);
  ThreadShares::Run(int(count), [&](int table) { fill(size_t(table), hashes); });
}

void KnownPaths::fill(size_t table, const std::vector<size_t>& hashes) {
  const size_t tables = tables_.size();
  size_t size = 0;
  for (const size_t hash : hashes) size += hash % tables == table;
  Table& own = tables_[table];
  // More than twice the songs, so an empty slot always ends a probe: 3 songs get 8 slots, none
  // gets 1.
  own.Make(std::bit_ceil(size * 2 + 1));
  const size_t mask = own.Size() - 1;
  for (size_t song = 0; song < hashes.size(); ++song) {
    const size_t hash = hashes[song];
    if (hash % tables != table) continue;
    // The remainder chose the table and is the same for all its songs, so the quotient picks the
    // slot. With 4 tables, hash 29 goes to table 1, slot 7 of 8; if that is in use, the probe
    // wraps to slot 0.
    size_t slot = (hash / tables) & mask;
    while (own[slot].song) slot = (slot + 1) & mask;
    own[slot] = {hash, songs_[song].get(), quint32(song)};
  }
}

// Leaves the folder's bytes at the front of path_, converted again only when the folder changes.
// Names are appended directly, so the folder must bring its own trailing separator.
void KnownPaths::encodeFolder(const QString& folder) {
  if (haveLast_ && folder == lastFolder_) return;
  haveLast_ = true;
  lastFolder_ = folder;
  path_.resize(0);
  appendUtf8(path_, folder);
  folderBytes_ = path_.size();
}

const KnownPaths::Slot* KnownPaths::home(size_t hash) const {
  const Table& probed = tables_[hash % tables_.size()];
  return &probed[(hash / tables_.size()) & (probed.Size() - 1)];
}

bool KnownPaths::take(QByteArrayView path, size_t hash) {
  const Table& probed = tables_[hash % tables_.size()];
  const size_t mask = probed.Size() - 1;
  // A file the library holds twice is found for both.
  bool taken = false;
  for (size_t slot = (hash / tables_.size()) & mask; probed[slot].song; slot = (slot + 1) & mask) {
    const Slot& found = probed[slot];
    if (found.hash != hash || !found.song->HasFileName(path)) continue;
    // True only if a song is marked for the first time; asking for the same path again gives
    // false.
    taken = taken || !taken_[found.index];
    taken_[found.index] = 1;
  }
  return taken;
}

bool KnownPaths::Take(const QString& folder, QStringView name) {
  if (tables_.empty()) return false;
  encodeFolder(folder);
  path_.resize(folderBytes_);
  appendUtf8(path_, name);
  const QByteArrayView path(path_);
  return take(path, qHash(path, 0));
}

void KnownPaths::TakeAll(const QString& folder, std::span<const QStringView> names,
                         std::vector<char>& known) {
  known.assign(names.size(), 0);
  if (tables_.empty()) return;
  encodeFolder(folder);
  const QByteArrayView folderBytes(path_.constData(), folderBytes_);
  paths_.resize(0);
  ends_.clear();
  hashes_.clear();
  for (const QStringView name : names) {
    const qsizetype at = paths_.size();
    paths_.append(folderBytes);
    appendUtf8(paths_, name);
    // Offsets, not pointers, because paths_ may move as it grows.
    ends_.push_back(paths_.size());
    const size_t hash = qHash(QByteArrayView(paths_.constData() + at, paths_.size() - at), 0);
    hashes_.push_back(hash);
    __builtin_prefetch(home(hash));
  }
  // The songs whose hash matches are fetched for all files before the first is compared.
  for (const size_t hash : hashes_) {
    const Table& probed = tables_[hash % tables_.size()];
    const size_t mask = probed.Size() - 1;
    for (size_t slot = (hash / tables_.size()) & mask; probed[slot].song; slot = (slot + 1) & mask) {
      if (probed[slot].hash != hash) continue;
      __builtin_prefetch(probed[slot].song);
      break;
    }
  }
  qsizetype at = 0;
  for (size_t i = 0; i < names.size(); ++i) {
    // Marks in the order of names, so a name given twice is known only the first time.
    known[i] = take(QByteArrayView(paths_.constData() + at, ends_[i] - at), hashes_[i]) ? 1 : 0;
    at = ends_[i];
  }
}

QStringList KnownPaths::Remaining() const {
  QStringList remaining;
  for (size_t song = 0; song < songs_.size(); ++song) {
    if (!taken_[song]) remaining.append(songs_[song]->GetFileName());
  }
  return remaining;
}
