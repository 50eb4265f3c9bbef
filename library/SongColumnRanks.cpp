#include "library/SongColumnRanks.h"

#include <QCollatorSortKey>
#include <algorithm>
#include <cstring>
#include <optional>
#include <string>

#include "core/ThreadShares.h"
#include "library/SongTableModel.h"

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

  // Runs work(part, first, end) for each share of the rows; the texts are made
  // there. The play counts' index is built as it is asked, so that column is
  // read by this thread alone.
  template <typename Work>
  void ForShares(const Work& work, bool readsTexts) const {
    const qsizetype count = songs_.size();
    const auto share = [&](int part) {
      work(part, ThreadShares::First(count, part, parts_), ThreadShares::First(count, part + 1, parts_));
    };
    if (readsTexts && column_ == SongTableModel::kPopularity) {
      for (int part = 0; part < parts_; ++part) share(part);
    } else {
      ThreadShares::Run(parts_, share);
    }
  }

  QString Text(qsizetype row) const { return SongTableModel::ColumnText(*songs_[row], column_, playCounts_); }

  // Sorts entries (one per row, each share's at its rows' places) share by
  // share, then merges the shares pairwise, the pairs of a round at once.
  template <typename Entry, typename Less>
  void Sort(std::vector<Entry>& entries, const Less& less) const {
    const qsizetype count = qsizetype(entries.size());
    ForShares([&](int, qsizetype first,
                  qsizetype end) { std::sort(entries.begin() + first, entries.begin() + end, less); },
              false);
    std::vector<Entry> merged(entries.size());
    for (int width = 1; width < parts_; width *= 2) {
      const int pairs = (parts_ + 2 * width - 1) / (2 * width);
      ThreadShares::Run(pairs, [&](int pair) {
        const int left = pair * 2 * width;
        const qsizetype first = ThreadShares::First(count, left, parts_);
        const qsizetype middle = ThreadShares::First(count, std::min(left + width, parts_), parts_);
        const qsizetype end = ThreadShares::First(count, std::min(left + 2 * width, parts_), parts_);
        std::merge(entries.begin() + first, entries.begin() + middle, entries.begin() + middle,
                   entries.begin() + end, merged.begin() + first, less);
      });
      entries.swap(merged);
    }
  }

  // The ranks of sorted entries: a new rank wherever an entry sorts after the one before.
  template <typename Entry, typename Less, typename RowOf>
  std::vector<int> Ranks(const std::vector<Entry>& sorted, const Less& less, const RowOf& rowOf) const {
    std::vector<int> ranks(sorted.size());
    int rank = 0;
    for (size_t i = 0; i < sorted.size(); ++i) {
      if (i > 0 && less(sorted[i - 1], sorted[i])) ++rank;
      ranks[size_t(rowOf(sorted[i]))] = rank;
    }
    return ranks;
  }

  std::vector<int> ByBytes() const {
    std::vector<ByteKey> keys(size_t(songs_.size()));
    std::vector<std::string> arenas(static_cast<size_t>(parts_));
    ForShares(
        [&](int part, qsizetype first, qsizetype end) {
          std::string& arena = arenas[size_t(part)];
          std::vector<size_t> starts;
          starts.reserve(size_t(end - first));
          for (qsizetype row = first; row < end; ++row) {
            starts.push_back(arena.size());
            appendUtf8(arena, Text(row));
          }
          // The arena has stopped growing: its bytes stay where they are now.
          for (qsizetype row = first; row < end; ++row) {
            const size_t start = starts[size_t(row - first)];
            const size_t stop = row + 1 < end ? starts[size_t(row + 1 - first)] : arena.size();
            ByteKey& key = keys[size_t(row)];
            key.bytes = arena.data() + start;
            key.size = quint32(stop - start);
            key.row = qint32(row);
            setHead(key);
          }
        },
        true);
    const auto less = [](const ByteKey& a, const ByteKey& b) { return compareBytes(a, b) < 0; };
    Sort(keys, less);
    return Ranks(keys, less, [](const ByteKey& key) { return key.row; });
  }

  std::vector<int> ByCollator(const CollatorSettings& settings) const {
    std::vector<std::optional<QCollatorSortKey>> keys(size_t(songs_.size()));
    std::vector<int> rows(size_t(songs_.size()));
    ForShares(
        [&](int, qsizetype first, qsizetype end) {
          const QCollator collator = settings.Make();
          for (qsizetype row = first; row < end; ++row) {
            keys[size_t(row)].emplace(collator.sortKey(Text(row)));
            rows[size_t(row)] = int(row);
          }
        },
        true);
    const auto less = [&keys](int a, int b) { return keys[size_t(a)]->compare(*keys[size_t(b)]) < 0; };
    Sort(rows, less);
    std::vector<int> ranks = Ranks(rows, less, [](int row) { return row; });
    // The keys go share by share too: a million of them freed on one thread is a long wait.
    ForShares(
        [&](int, qsizetype first, qsizetype end) {
          for (qsizetype row = first; row < end; ++row) keys[size_t(row)].reset();
        },
        false);
    return ranks;
  }

 private:
  const QList<TSongPtr>& songs_;
  const int column_;
  PlayCountIndex* const playCounts_;
  const int parts_;
};

}  // namespace

namespace SongColumnRanks {

std::vector<int> Of(const QList<TSongPtr>& songs, int column, PlayCountIndex* playCounts,
                    const QCollator& collator, int threads) {
  const Ranking ranking(songs, column, playCounts, ThreadShares::CountFor(songs.size(), threads));
  // The C locale's sort key is the text in UTF-8, whatever the other settings.
  if (collator.locale().language() == QLocale::C) return ranking.ByBytes();
  return ranking.ByCollator(CollatorSettings(collator));
}

}  // namespace SongColumnRanks
