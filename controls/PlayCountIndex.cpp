#include "controls/PlayCountIndex.h"

#include <QByteArrayView>
#include <QHashFunctions>
#include <algorithm>
#include <atomic>
#include <bit>
#include <string_view>

#include "core/ThreadShares.h"
#include "platform/memory/MapInPages.h"

namespace {

// The text's UTF-8 in to, replacing what was there: ASCII copied unit by unit,
// with no byte array made.
void utf8Into(const QString& text, std::string& to) {
  const auto* units = reinterpret_cast<const char16_t*>(text.constData());
  const qsizetype size = text.size();
  if (std::all_of(units, units + size, [](char16_t unit) { return unit < 0x80; })) {
    to.resize(size_t(size));
    std::copy(units, units + size, to.begin());
  } else {
    const QByteArray bytes = text.toUtf8();
    to.assign(bytes.constData(), size_t(bytes.size()));
  }
}

quint64 hashOf(std::string_view utf8) { return qHash(QByteArrayView(utf8.data(), qsizetype(utf8.size())), 0); }
quint32 tagOf(quint64 hash) { return quint32(hash >> 32); }

// Whether valid UTF-8 reads as the text, as QString::fromUtf8 would read it;
// ASCII is compared in place.
bool sameText(std::string_view utf8, const QString& text) {
  if (qsizetype(utf8.size()) == text.size()) {
    const QChar* units = text.constData();
    size_t i = 0;
    for (; i < utf8.size() && uchar(utf8[i]) < 0x80; ++i) {
      if (units[i].unicode() != uchar(utf8[i])) return false;
    }
    if (i == utf8.size()) return true;
  }
  return QString::fromUtf8(utf8.data(), qsizetype(utf8.size())) == text;
}

bool startsWithByteOrderMark(std::string_view utf8) { return utf8.substr(0, 3) == "\xEF\xBB\xBF"; }

// Room for count items in room, kept when it is large enough; not cleared.
template <typename Item>
void makeRoom(std::unique_ptr<Item[]>& items, size_t& room, size_t count) {
  if (count <= room) return;
  items.reset();
  items.reset(new Item[count]);
  room = count;
}

}  // namespace

void PlayCountIndex::SetList(const List* list) {
  list_ = list;
  valid_ = false;
}

bool PlayCountIndex::Prepare() {
  if (list_ == nullptr) return false;
  if (!valid_ || indexedCount_ != list_->Count()) Rebuild();
  return true;
}

void PlayCountIndex::Rebuild() {
  const int count = list_->Count();
  // At most two places in three taken, so a walk ends soon at a free one.
  places_ = std::bit_ceil(std::max<quint64>(16, quint64(count) + quint64(count) / 2));
  const int parts = ThreadShares::CountFor(count, 0);
  // Regions a power of two in number, so a hash's region is a few of its bits.
  const int regions = int(std::bit_floor(unsigned(parts)));
  const bool fresh = places_ > placesRoom_ || size_t(count) > entryHashesRoom_;
  size_t room = size_t(placesRoom_);
  makeRoom(slots_, room, size_t(places_));
  placesRoom_ = room;
  makeRoom(entryHashes_, entryHashesRoom_, size_t(count));
  // Each share hashes its entries' paths, the pages of fresh memory brought in beside.
  ThreadShares::Run(parts, [&](int part) {
    const qsizetype first = ThreadShares::First(count, part, parts), end = ThreadShares::First(count, part + 1, parts);
    if (fresh) {
      BringInPages(entryHashes_.get() + first, size_t(end - first) * sizeof(quint64));
      const qsizetype firstPlace = ThreadShares::First(qsizetype(places_), part, parts);
      BringInPages(slots_.get() + firstPlace,
                   size_t(ThreadShares::First(qsizetype(places_), part + 1, parts) - firstPlace) * sizeof(Slot));
    }
    std::string utf8;
    for (qsizetype i = first; i < end; ++i) {
      utf8Into(list_->Strings(int(i)), utf8);
      entryHashes_[size_t(i)] = hashOf(utf8);
    }
  });
  regionSize_ = places_ / quint64(regions);
  std::atomic<bool> full{false};
  ThreadShares::Run(regions, [&](int region) {
    if (!PlaceRegion(region)) full = true;
  });
  if (full) {
    // Hashes that crowd one region: the whole table as one region has room for all.
    regionSize_ = places_;
    PlaceRegion(0);
  }
  indexedCount_ = count;
  valid_ = true;
}

bool PlayCountIndex::PlaceRegion(int region) {
  const quint64 first = quint64(region) * regionSize_;
  std::fill(slots_.get() + first, slots_.get() + first + regionSize_, Slot{0, -1});
  const quint64 mask = places_ - 1;
  quint64 taken = 0;
  // In the list's order: the first entry of a path answers for it, as a search from the front would.
  for (int entry = 0; entry < list_->Count(); ++entry) {
    const quint64 hash = entryHashes_[size_t(entry)];
    quint64 place = hash & mask;
    if (place - first >= regionSize_) continue;
    bool known = false;
    for (; slots_[place].entry >= 0; place = first + ((place + 1 - first) & (regionSize_ - 1))) {
      const int other = slots_[place].entry;
      if (entryHashes_[size_t(other)] == hash && list_->Strings(other) == list_->Strings(entry)) {
        known = true;
        break;
      }
    }
    if (known) continue;
    // One place stays free, where every walk ends.
    if (++taken == regionSize_) return false;
    slots_[place] = Slot{tagOf(hash), entry};
  }
  return true;
}

template <typename Same>
int PlayCountIndex::Find(quint64 hash, const Same& same) const {
  const quint64 mask = places_ - 1;
  quint64 place = hash & mask;
  const quint64 first = place & ~(regionSize_ - 1);
  const quint32 tag = tagOf(hash);
  bool otherPath = false;
  for (;; place = first + ((place + 1 - first) & (regionSize_ - 1))) {
    const Slot slot = slots_[place];
    if (slot.entry < 0) return otherPath ? kStale : -1;
    if (slot.tag != tag) continue;
    if (slot.entry < list_->Count() && same(slot.entry)) return slot.entry;
    // An entry indexed under this very hash now holds another path: the list changed.
    otherPath = otherPath || entryHashes_[size_t(slot.entry)] == hash;
  }
}

int PlayCountIndex::indexOf(const QString& path) {
  if (!Prepare()) return -1;
  utf8Into(path, scratch_);
  const quint64 hash = hashOf(scratch_);
  const auto same = [&](int entry) { return list_->Strings(entry) == path; };
  int index = Find(hash, same);
  if (index == kStale) {
    // Entries moved (the list is re-sorted by count as songs are played).
    Rebuild();
    index = std::max(Find(hash, same), -1);
  }
  return index;
}

int PlayCountIndex::SongEntry(const TSong& song, std::string& scratch) const {
  scratch.clear();
  song.AppendStoredUtf8(TSong::StoredText::kFileName, scratch);
  if (!startsWithByteOrderMark(scratch))
    return Find(hashOf(scratch), [&](int entry) { return sameText(scratch, list_->Strings(entry)); });
  // The file name text drops a leading byte order mark: the path is the text's.
  const QString path = song.GetFileName();
  utf8Into(path, scratch);
  return Find(hashOf(scratch), [&](int entry) { return list_->Strings(entry) == path; });
}

void PlayCountIndex::SongEntries(const TSongPtr* songs, qsizetype count, int* entries) const {
  // A row waits on its song's record, then its texts, the table, the list's
  // entry and the entry's texts: each step is taken for a group of rows
  // before the next, and the records and texts of the groups ahead are asked
  // for early, so the waits overlap. The answers themselves are SongEntry's.
  constexpr int kGroup = 16;
  const auto askRecords = [&](qsizetype from) {
    for (qsizetype row = from; row < std::min(count, from + kGroup); ++row) __builtin_prefetch(songs[row].get(), 1);
  };
  const auto askTexts = [&](qsizetype from) {
    for (qsizetype row = from; row < std::min(count, from + kGroup); ++row) songs[row]->PrefetchFileName();
  };
  std::string paths, scratch;
  size_t starts[kGroup + 1];
  quint64 hashes[kGroup];
  int candidates[kGroup];
  const quint64 mask = places_ - 1;
  const int listed = list_->Count();
  askRecords(0);
  askRecords(kGroup);
  askTexts(0);
  for (qsizetype first = 0; first < count; first += kGroup) {
    const int rows = int(std::min<qsizetype>(kGroup, count - first));
    askRecords(first + 2 * kGroup);
    askTexts(first + kGroup);
    paths.clear();
    for (int i = 0; i < rows; ++i) {
      starts[i] = paths.size();
      songs[first + i]->AppendStoredUtf8(TSong::StoredText::kFileName, paths);
      hashes[i] = hashOf(std::string_view(paths).substr(starts[i]));
      __builtin_prefetch(&slots_[hashes[i] & mask]);
    }
    starts[rows] = paths.size();
    for (int i = 0; i < rows; ++i) {
      candidates[i] = -1;
      quint64 place = hashes[i] & mask;
      const quint64 region = place & ~(regionSize_ - 1);
      for (; slots_[place].entry >= 0; place = region + ((place + 1 - region) & (regionSize_ - 1))) {
        if (slots_[place].tag == tagOf(hashes[i])) {
          candidates[i] = slots_[place].entry;
          break;
        }
      }
      if (candidates[i] >= listed) candidates[i] = -1;
      if (candidates[i] >= 0) __builtin_prefetch(&list_->Strings(candidates[i]));
    }
    for (int i = 0; i < rows; ++i) {
      if (candidates[i] < 0) continue;
      __builtin_prefetch(list_->Strings(candidates[i]).constData());
      __builtin_prefetch(list_->Objects(candidates[i]).constData());
    }
    for (int i = 0; i < rows; ++i) {
      const std::string_view path = std::string_view(paths).substr(starts[i], starts[i + 1] - starts[i]);
      entries[first + i] = startsWithByteOrderMark(path)
                               ? SongEntry(*songs[first + i], scratch)
                               : Find(hashes[i], [&](int entry) { return sameText(path, list_->Strings(entry)); });
    }
  }
}

int PlayCountIndex::CountOf(const QString& path) {
  const int index = indexOf(path);
  return index < 0 ? 0 : list_->Objects(index).toInt();
}

bool PlayCountIndex::TextOf(const QString& path, QString& text) {
  const int index = indexOf(path);
  if (index < 0) return false;
  text = list_->Objects(index);
  return true;
}
