#pragma once
// Sorts list entries by their text in QString::compare's order (UTF-16 units, case-sensitive),
// equal texts staying in their order: the order std::stable_sort gives with that comparison.
// A million paths in another order took seconds that way: they share long beginnings and their
// characters lie all over the heap, so every comparison walks two strings far apart. Here each
// entry first gets a key of the eight units after the beginning all texts share; the keys lie
// side by side and decide most comparisons without reaching a string.

#include <QList>
#include <QString>
#include <QStringView>
#include <algorithm>
#include <cstdint>
#include <system_error>
#include <thread>
#include <vector>

namespace TextKeySort {

// Below this many entries one thread sorts them all.
constexpr qsizetype kOneThreadUpTo = 64 * 1024;

struct Keyed {
  uint64_t key;   // units 0-3 after the shared beginning
  uint64_t next;  // units 4-7
  qsizetype index;
};

// The number of units at the start of every text that are the same in all of them.
template <typename Entry>
qsizetype SharedBeginning(const QList<Entry>& entries) {
  const QString& first = entries.front().text;
  qsizetype shared = first.size();
  for (const Entry& entry : entries) {
    const qsizetype most = std::min(shared, entry.text.size());
    const QChar* a = first.constData();
    const QChar* b = entry.text.constData();
    qsizetype same = 0;
    while (same < most && a[same] == b[same]) ++same;
    shared = same;
    if (shared == 0) break;
  }
  return shared;
}

// The four units from `from`, the first one highest; a text that ends sooner is padded with
// zeros, so it sorts before the texts it begins (a unit of zero in a text ties, and the whole
// texts decide).
inline uint64_t KeyOf(const QString& text, qsizetype from) {
  uint64_t key = 0;
  for (qsizetype i = from; i < from + 4; ++i)
    key = (key << 16) | (i < text.size() ? text.at(i).unicode() : 0u);
  return key;
}

template <typename Entry>
void Sort(QList<Entry>& entries) {
  const qsizetype count = entries.size();
  if (count < 2) return;
  const QList<Entry>& texts = entries;  // read only: no thread may detach the list
  const qsizetype shared = SharedBeginning(texts);
  std::vector<Keyed> keyed(static_cast<size_t>(count));
  for (qsizetype i = 0; i < count; ++i)
    keyed[size_t(i)] = Keyed{KeyOf(texts[i].text, shared), KeyOf(texts[i].text, shared + 4), i};
  const auto less = [&texts, shared](const Keyed& a, const Keyed& b) {
    if (a.key != b.key) return a.key < b.key;
    if (a.next != b.next) return a.next < b.next;
    const QString& x = texts[a.index].text;
    const QString& y = texts[b.index].text;
    const int c = QStringView(x)
                      .sliced(std::min(shared, x.size()))
                      .compare(QStringView(y).sliced(std::min(shared, y.size())), Qt::CaseSensitive);
    return c != 0 ? c < 0 : a.index < b.index;
  };
  // The order is total (equal texts by their place), so halves sorted apart and merged give it.
  const auto middle = keyed.begin() + static_cast<std::ptrdiff_t>(count / 2);
  if (count <= kOneThreadUpTo) {
    std::sort(keyed.begin(), keyed.end(), less);
  } else {
    std::thread helper;
    try {
      helper = std::thread([&] { std::sort(keyed.begin(), middle, less); });
    } catch (const std::system_error&) {
      std::sort(keyed.begin(), middle, less);  // no thread to be had
    }
    std::sort(middle, keyed.end(), less);
    if (helper.joinable()) helper.join();
    std::inplace_merge(keyed.begin(), middle, keyed.end(), less);
  }
  QList<Entry> sorted;
  sorted.reserve(count);
  for (const Keyed& k : keyed) sorted.append(std::move(entries[k.index]));
  entries = std::move(sorted);
}

}  // namespace TextKeySort
