#include "library/SongColumnRanks.h"

#include <QCollatorSortKey>
#include <QHash>
#include <QStringList>
#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <numeric>
#include <optional>
#include <string>

#include "controls/PlayCountIndex.h"
#include "core/ThreadShares.h"
#include "library/SongTableModel.h"
#include "platform/memory/MapInPages.h"

namespace {

// A row's C-locale key: its text's UTF-8 bytes, the first sixteen of them
// also as two numbers (zero-filled), so most comparisons are of numbers.
struct ByteKey {
  quint64 head[2];
  const char* bytes;
  quint32 size;
  qint32 row;
};

constexpr quint32 kHeadBytes = sizeof(ByteKey::head);
// Room made for a row's text at first; a share's texts that need more grow it.
constexpr size_t kTypicalTextBytes = 24;

void setHead(ByteKey& key) {
  unsigned char first[kHeadBytes] = {};
  std::memcpy(first, key.bytes, std::min(key.size, kHeadBytes));
  for (int word = 0; word < 2; ++word) {
    quint64 value = 0;
    for (int i = 0; i < 8; ++i) value = (value << 8) | first[word * 8 + i];
    key.head[word] = value;
  }
}

// As QByteArray compares the keys: bytes unsigned, then the shorter first.
int compareBytes(const ByteKey& a, const ByteKey& b) {
  for (int word = 0; word < 2; ++word) {
    if (a.head[word] != b.head[word]) return a.head[word] < b.head[word] ? -1 : 1;
  }
  const quint32 common = std::min(a.size, b.size);
  if (common > kHeadBytes) {
    if (const int difference = std::memcmp(a.bytes + kHeadBytes, b.bytes + kHeadBytes, common - kHeadBytes))
      return difference;
  }
  return a.size == b.size ? 0 : (a.size < b.size ? -1 : 1);
}

void appendUtf8(std::string& arena, const QString& text) {
  const auto* units = reinterpret_cast<const char16_t*>(text.constData());
  const qsizetype size = text.size();
  if (std::all_of(units, units + size, [](char16_t unit) { return unit < 0x80; })) {
    const size_t at = arena.size();
    arena.resize(at + size_t(size));
    std::copy(units, units + size, arena.begin() + qsizetype(at));
  } else {
    const QByteArray bytes = text.toUtf8();
    arena.append(bytes.constData(), size_t(bytes.size()));
  }
}

// The stored text a column shows unchanged, if it shows one.
std::optional<TSong::StoredText> storedText(int column) {
  switch (column) {
    case SongTableModel::kArtist:
      return TSong::StoredText::kArtist;
    case SongTableModel::kAlbum:
      return TSong::StoredText::kAlbum;
    case SongTableModel::kTitle:
      return TSong::StoredText::kTitle;
    case SongTableModel::kGenre:
      return TSong::StoredText::kGenre;
    case SongTableModel::kPath:
      return TSong::StoredText::kFileName;
    default:
      return std::nullopt;
  }
}

// The collator's settings, to make one collator per thread: a collator sets
// itself up at its first use, which two threads must not do at once.
struct CollatorSettings {
  explicit CollatorSettings(const QCollator& collator)
      : locale(collator.locale()),
        caseSensitivity(collator.caseSensitivity()),
        numericMode(collator.numericMode()),
        ignorePunctuation(collator.ignorePunctuation()) {}
  QCollator Make() const {
    QCollator collator(locale);
    collator.setCaseSensitivity(caseSensitivity);
    collator.setNumericMode(numericMode);
    collator.setIgnorePunctuation(ignorePunctuation);
    return collator;
  }
  QLocale locale;
  Qt::CaseSensitivity caseSensitivity;
  bool numericMode;
  bool ignorePunctuation;
};

class Ranking {
 public:
  Ranking(const QList<TSongPtr>& songs, int column, PlayCountIndex* playCounts, int parts)
      : songs_(songs), column_(column), playCounts_(playCounts), parts_(parts) {}

  // Runs work(part, first, end) for each share of the rows, each on a thread of its own.
  template <typename Work>
  void ForShares(const Work& work) const {
    const qsizetype count = songs_.size();
    ThreadShares::Run(parts_, [&](int part) {
      work(part, ThreadShares::First(count, part, parts_), ThreadShares::First(count, part + 1, parts_));
    });
  }

  // Room for one entry a row, left as the allocator gives it: each share
  // fills its own rows, and maps their pages in on its own thread, so no
  // thread clears the whole of fresh memory first.
  template <typename Entry>
  static std::unique_ptr<Entry[]> Room(size_t count) {
    return std::unique_ptr<Entry[]>(new Entry[count]);
  }
  template <typename Entry>
  static void MapInShare(Entry* entries, qsizetype first, qsizetype end) {
    MapInPages(entries + first, size_t(end - first) * sizeof(Entry));
  }

  QString Text(qsizetype row) const { return SongTableModel::ColumnText(*songs_[row], column_, playCounts_); }

  // A row's text in UTF-8 at the arena's end: the song's stored bytes where
  // the column shows a stored text as it is, with no text made on the way
  // for ASCII. Other bytes go through the text the column shows, which
  // decoding may change (a leading byte order mark is dropped).
  void AppendUtf8(std::string& arena, qsizetype row) const {
    if (!stored_) {
      appendUtf8(arena, Text(row));
      return;
    }
    const size_t start = arena.size();
    songs_[row]->AppendStoredUtf8(*stored_, arena);
    const auto stored = arena.cbegin() + qsizetype(start);
    if (std::all_of(stored, arena.cend(), [](char byte) { return (byte & 0x80) == 0; })) return;
    const QString shown = QString::fromUtf8(arena.data() + start, qsizetype(arena.size() - start));
    arena.resize(start);
    appendUtf8(arena, shown);
  }

  // Sorts entries (one per row, each share's at its rows' places) share by
  // share at once, then walks the shares' sorted runs together in order, as
  // a merge would, keeping only the ranks: a new rank wherever an entry sorts
  // after the one before.
  template <typename Entry, typename Less, typename RowOf>
  std::vector<int> SortedRanks(Entry* entries, const Less& less, const RowOf& rowOf) const {
    const qsizetype count = songs_.size();
    // The ranks are written in the rows' order as the runs merge, on this
    // thread: their fresh pages are brought in by the shares beside their sorts.
    std::vector<int> ranks;
    ranks.reserve(size_t(count));
    ForShares(
        [&](int, qsizetype first, qsizetype end) {
          std::sort(entries + first, entries + end, less);
          BringInPages(ranks.data() + first, size_t(end - first) * sizeof(int));
        });
    ranks.resize(size_t(count));
    struct Run {
      qsizetype next, end;
    };
    std::vector<Run> runs;
    for (int part = 0; part < parts_; ++part) {
      const Run run{ThreadShares::First(count, part, parts_), ThreadShares::First(count, part + 1, parts_)};
      if (run.next < run.end) runs.push_back(run);
    }
    // A heap whose top is the run with the least next entry.
    const auto later = [&](const Run& a, const Run& b) { return less(entries[b.next], entries[a.next]); };
    std::make_heap(runs.begin(), runs.end(), later);
    const Entry* previous = nullptr;
    int rank = -1;
    while (!runs.empty()) {
      std::pop_heap(runs.begin(), runs.end(), later);
      Run& run = runs.back();
      const Entry& entry = entries[run.next];
      if (!previous || less(*previous, entry)) ++rank;
      ranks[size_t(rowOf(entry))] = rank;
      previous = &entry;
      if (++run.next < run.end)
        std::push_heap(runs.begin(), runs.end(), later);
      else
        runs.pop_back();
    }
    return ranks;
  }

  std::vector<int> ByBytes() const {
    const std::unique_ptr<ByteKey[]> keys = Room<ByteKey>(size_t(songs_.size()));
    std::vector<std::string> arenas(static_cast<size_t>(parts_));
    ForShares(
        [&](int part, qsizetype first, qsizetype end) {
          MapInShare(keys.get(), first, end);
          std::string& arena = arenas[size_t(part)];
          arena.reserve(size_t(end - first) * kTypicalTextBytes);
          MapInPages(arena.data(), arena.capacity());
          for (qsizetype row = first; row < end; ++row) {
            const size_t start = arena.size();
            AppendUtf8(arena, row);
            keys[size_t(row)].size = quint32(arena.size() - start);
            keys[size_t(row)].row = qint32(row);
          }
          // The arena has stopped growing: its bytes stay where they are now.
          const char* bytes = arena.data();
          for (qsizetype row = first; row < end; ++row) {
            ByteKey& key = keys[size_t(row)];
            key.bytes = bytes;
            bytes += key.size;
            setHead(key);
          }
        });
    return SortedRanks(
        keys.get(), [](const ByteKey& a, const ByteKey& b) { return compareBytes(a, b) < 0; },
        [](const ByteKey& key) { return key.row; });
  }

  std::vector<int> ByCollator(const CollatorSettings& settings) const {
    std::vector<std::optional<QCollatorSortKey>> keys(size_t(songs_.size()));
    const std::unique_ptr<int[]> rows = Room<int>(size_t(songs_.size()));
    ForShares(
        [&](int, qsizetype first, qsizetype end) {
          MapInShare(rows.get(), first, end);
          const QCollator collator = settings.Make();
          for (qsizetype row = first; row < end; ++row) {
            keys[size_t(row)].emplace(collator.sortKey(Text(row)));
            rows[size_t(row)] = int(row);
          }
        });
    std::vector<int> ranks = SortedRanks(
        rows.get(), [&keys](int a, int b) { return keys[size_t(a)]->compare(*keys[size_t(b)]) < 0; },
        [](int row) { return row; });
    // The keys go share by share too: a million of them freed on one thread is a long wait.
    ForShares(
        [&](int, qsizetype first, qsizetype end) {
          for (qsizetype row = first; row < end; ++row) keys[size_t(row)].reset();
        });
    return ranks;
  }

  // The popularity column: a row's text is one of a few count texts. Each
  // share numbers the texts its rows show, finding a row's play count from
  // its song's stored file name; only the distinct texts are ranked, and each
  // row takes its text's rank. bytes: ranked by their UTF-8, as under the C locale.
  std::vector<int> ByPlayCounts(const CollatorSettings& settings, bool bytes) const {
    constexpr qsizetype kChunk = 256;
    const qsizetype count = songs_.size();
    const std::unique_ptr<int[]> numbers = Room<int>(size_t(count));
    std::vector<QStringList> textsOfShare(static_cast<size_t>(parts_));
    std::vector<int> ranks;
    ranks.reserve(size_t(count));
    const bool listed = playCounts_ != nullptr && playCounts_->Prepare();
    for (bool retried = false;; retried = true) {
      std::atomic<bool> stale{false};
      ForShares([&](int part, qsizetype first, qsizetype end) {
        if (!retried) {
          MapInShare(numbers.get(), first, end);
          BringInPages(ranks.data() + first, size_t(end - first) * sizeof(int));
        }
        QStringList& texts = textsOfShare[size_t(part)];
        texts.clear();
        QHash<QString, int> numberOf;
        for (qsizetype row = first; row < end; ++row) {
          // A chunk's entries are looked up together, then read while their memory is at hand.
          if (listed && (row - first) % kChunk == 0)
            playCounts_->SongEntries(songs_.constData() + row, std::min(kChunk, end - row), numbers.get() + row);
          int entry = listed ? numbers[size_t(row)] : -1;
          if (entry == PlayCountIndex::kStale) {
            if (!retried) {
              stale = true;
              return;
            }
            entry = -1;  // a path of the same hash, after all
          }
          const QString& text = entry < 0 ? SongTableModel::NoPlaysText() : playCounts_->EntryText(entry);
          int number = numberOf.value(text, -1);
          if (number < 0) {
            number = int(texts.size());
            numberOf.insert(text, number);
            texts.append(text);
          }
          numbers[size_t(row)] = number;
        }
      });
      if (!stale) break;
      // Entries moved since the index was made (the list is re-sorted by count as songs are played).
      playCounts_->Invalidate();
      playCounts_->Prepare();
    }

    QStringList distinct;
    QHash<QString, int> distinctNumber;
    std::vector<std::vector<int>> distinctOfShare(static_cast<size_t>(parts_));
    for (int part = 0; part < parts_; ++part) {
      for (const QString& text : textsOfShare[size_t(part)]) {
        int number = distinctNumber.value(text, -1);
        if (number < 0) {
          number = int(distinct.size());
          distinctNumber.insert(text, number);
          distinct.append(text);
        }
        distinctOfShare[size_t(part)].push_back(number);
      }
    }
    const std::vector<int> distinctRanks = RanksOfTexts(distinct, settings, bytes);
    ranks.resize(size_t(count));
    ForShares([&](int part, qsizetype first, qsizetype end) {
      const std::vector<int>& distinctOf = distinctOfShare[size_t(part)];
      for (qsizetype row = first; row < end; ++row)
        ranks[size_t(row)] = distinctRanks[size_t(distinctOf[size_t(numbers[size_t(row)])])];
    });
    return ranks;
  }

  // The ranks of a few texts, each once, as the rows showing them would rank.
  static std::vector<int> RanksOfTexts(const QStringList& texts, const CollatorSettings& settings, bool bytes) {
    std::vector<int> order(size_t(texts.size()));
    std::iota(order.begin(), order.end(), 0);
    std::vector<int> ranks(order.size());
    const auto rank = [&](const auto& less) {
      std::sort(order.begin(), order.end(), less);
      int next = -1;
      for (size_t i = 0; i < order.size(); ++i) {
        if (i == 0 || less(order[i - 1], order[i])) ++next;
        ranks[size_t(order[i])] = next;
      }
    };
    if (bytes) {
      std::vector<QByteArray> keys;
      for (const QString& text : texts) keys.push_back(text.toUtf8());
      rank([&keys](int a, int b) { return keys[size_t(a)] < keys[size_t(b)]; });
    } else {
      const QCollator collator = settings.Make();
      std::vector<QCollatorSortKey> keys;
      for (const QString& text : texts) keys.push_back(collator.sortKey(text));
      rank([&keys](int a, int b) { return keys[size_t(a)].compare(keys[size_t(b)]) < 0; });
    }
    return ranks;
  }

 private:
  const QList<TSongPtr>& songs_;
  const int column_;
  PlayCountIndex* const playCounts_;
  const int parts_;
  const std::optional<TSong::StoredText> stored_ = storedText(column_);
};

}  // namespace

namespace SongColumnRanks {

std::vector<int> Of(const QList<TSongPtr>& songs, int column, PlayCountIndex* playCounts,
                    const QCollator& collator, int threads) {
  const Ranking ranking(songs, column, playCounts, ThreadShares::CountFor(songs.size(), threads));
  // The C locale's sort key is the text in UTF-8, whatever the other settings.
  const bool bytes = collator.locale().language() == QLocale::C;
  if (column == SongTableModel::kPopularity) return ranking.ByPlayCounts(CollatorSettings(collator), bytes);
  if (bytes) return ranking.ByBytes();
  return ranking.ByCollator(CollatorSettings(collator));
}

}  // namespace SongColumnRanks
