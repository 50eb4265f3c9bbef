#include "library/KnownPaths.h"

#include <QHash>
#include <algorithm>
#include <bit>
#include <string_view>
#include <thread>

namespace {
size_t folderHash(QStringView folder) { return qHash(folder, 0); }

// The order of QStringView's compare (by UTF-16 code units), inline: names
// are short, and a call per comparison would cost more than comparing them.
std::u16string_view units(QStringView text) { return {text.utf16(), size_t(text.size())}; }

// Runs work(0) .. work(count - 1), each on a thread of its own but the first.
template <typename Work>
void onThreads(size_t count, const Work& work) {
  std::vector<std::thread> helpers;
  for (size_t i = 1; i < count; ++i) helpers.emplace_back([&work, i] { work(i); });
  if (count > 0) work(0);
  for (std::thread& helper : helpers) helper.join();
}
}  // namespace

KnownPaths::KnownPaths(const std::vector<TSongPtr>& songs, int threads) {
  // Reading 100,000 names is as slow as walking their folders: it is shared
  // out. Each thread then sorts the files of the folders of its own bucket,
  // so that a folder is looked up in one place.
  const size_t count = std::clamp<size_t>(size_t(std::max(threads, 1)), 1, songs.size() / 1000 + 1);
  shares_.resize(count);
  buckets_.resize(count);
  const size_t share = (songs.size() + count - 1) / count;
  onThreads(count, [&](size_t i) {
    const size_t from = std::min(songs.size(), i * share);
    read(songs.data() + from, std::min(songs.size(), from + share) - from, count, shares_[i]);
  });
  onThreads(count, [this](size_t bucket) { gather(bucket); });
}

void KnownPaths::read(const TSongPtr* songs, size_t count, size_t buckets, Share& share) {
  // Offsets first: the text may move while it grows.
  struct Place {
    qsizetype at;
    qsizetype size;
  };
  std::vector<Place> places;
  places.reserve(count);
  for (size_t i = 0; i < count; ++i) {
    const QString path = songs[i]->GetFileName();
    if (share.text.isEmpty()) share.text.reserve(qsizetype(count) * (path.size() + 16));
    places.push_back({share.text.size(), path.size()});
    share.text.append(path);
  }
  share.piles.resize(buckets);
  for (Files& pile : share.piles) pile.reserve(count / buckets + count / 8 + 1);
  QStringView previousFolder;
  size_t previousHash = 0;
  bool first = true;
  for (const Place& place : places) {
    const QStringView path(share.text.constData() + place.at, place.size);
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    const QStringView folder = path.left(slash + 1);
    // Songs of one folder mostly come one after another: one hash for those.
    if (first || folder != previousFolder) {
      first = false;
      previousHash = folderHash(folder);
      previousFolder = folder;
    }
    File file;
    file.folderHash = previousHash;
    file.path = path.data();
    file.folderSize = quint32(folder.size());
    file.nameSize = quint32(path.size() - folder.size());
    share.piles[previousHash % buckets].push_back(file);
  }
}

void KnownPaths::gather(size_t bucket) {
  Files& files = buckets_[bucket].files;
  if (shares_.size() == 1) {
    files.swap(shares_.front().piles[bucket]);
  } else {
    size_t size = 0;
    for (const Share& share : shares_) size += share.piles[bucket].size();
    files.reserve(size);
    for (Share& share : shares_) {
      files.insert(files.end(), share.piles[bucket].begin(), share.piles[bucket].end());
      Files().swap(share.piles[bucket]);
    }
  }
  // By name within a folder hash, not by folder: comparing the folders, most
  // of them equal, would cost more than the rest of the refresh. Two folders
  // of one hash are told apart when a name is looked up.
  std::sort(files.begin(), files.end(), [](const File& a, const File& b) {
    return a.folderHash != b.folderHash ? a.folderHash < b.folderHash : units(a.Name()) < units(b.Name());
  });
  size_t hashes = 0;
  for (size_t i = 0; i < files.size(); ++i)
    hashes += i == 0 || files[i].folderHash != files[i - 1].folderHash;
  std::vector<Folder>& folders = buckets_[bucket].folders;
  folders.assign(std::bit_ceil(hashes * 2 + 1), Folder());
  const size_t mask = folders.size() - 1;
  const size_t buckets = buckets_.size();
  for (size_t from = 0; from < files.size();) {
    size_t to = from + 1;
    while (to < files.size() && files[to].folderHash == files[from].folderHash) ++to;
    const size_t hash = files[from].folderHash;
    size_t slot = (hash / buckets) & mask;
    while (folders[slot].to != 0) slot = (slot + 1) & mask;
    folders[slot] = {hash, quint32(from), quint32(to)};
    from = to;
  }
}

bool KnownPaths::Take(const QString& folder, QStringView name) {
  if (!haveLast_ || folder != lastFolder_) {
    haveLast_ = true;
    lastFolder_ = folder;
    first_ = last_ = nullptr;
    if (!buckets_.empty()) {
      const size_t hash = folderHash(folder);
      Bucket& bucket = buckets_[hash % buckets_.size()];
      const size_t mask = bucket.folders.size() - 1;
      for (size_t slot = (hash / buckets_.size()) & mask; bucket.folders[slot].to != 0;
           slot = (slot + 1) & mask) {
        const Folder& found = bucket.folders[slot];
        if (found.hash != hash) continue;
        first_ = bucket.files.data() + found.from;
        last_ = bucket.files.data() + found.to;
        break;
      }
    }
  }
  const std::u16string_view wanted = units(name);
  File* at = std::lower_bound(first_, last_, wanted,
                              [](const File& a, std::u16string_view b) { return units(a.Name()) < b; });
  // A file the library holds twice is found for both.
  bool taken = false;
  for (; at != last_ && units(at->Name()) == wanted; ++at) {
    if (at->Folder() != QStringView(lastFolder_)) continue;
    taken = taken || !at->taken;
    at->taken = true;
  }
  return taken;
}

QStringList KnownPaths::Remaining() const {
  QStringList remaining;
  for (const Bucket& bucket : buckets_) {
    for (const File& file : bucket.files) {
      if (!file.taken) remaining.append(QString(file.path, qsizetype(file.folderSize + file.nameSize)));
    }
  }
  return remaining;
}
