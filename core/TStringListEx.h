#pragma once
// The string list behind every name-to-object list of the player (roots to
// sub-libraries, row names to rows, song paths to durations, ...).
//
// Each entry is a text plus one attached value of type T. The list never owns
// what T points to: with T a raw pointer the filler frees the objects, with T a
// shared pointer (TSongPtr) the list merely shares them, with T a plain value
// (int, QImage) the value is simply stored.
//
// Searching is the part the player relies on:
//  - unsorted: IndexOf is a linear search that folds only the letters A-Z;
//  - sorted: Find halves the list with an ordinal, case-sensitive comparison of
//    UTF-16 code units and places every new entry, applying the duplicates rule.
// Inserting into a sorted list moves the entries behind the new one, so filling
// a sorted list from text that is already in order costs one comparison chain
// per entry and no moves.

#include <QList>
#include <QString>
#include <QtGlobal>
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "core/TextKeySort.h"
#include "platform/memory/MapInPages.h"

// One byte: every row of a library of 100,000 songs carries one list.
enum class TDuplicates : quint8 { dupIgnore, dupAccept, dupError };

// Case-insensitive for the ASCII letters A-Z only; every other character by code.
int CompareText(const QString& a, const QString& b);
// Ordinal comparison of UTF-16 code units, case-sensitive.
int CompareStr(const QString& a, const QString& b);
// Logs the refusal of a duplicate entry (the list's duplicate error).
void LogDuplicateRefused(const QString& text);
// Logs an insertion at a position into a sorted list, which the list refuses.
void LogInsertIntoSortedRefused(const QString& text);

// One entry of a TStringListEx. Declared apart so that Qt may move entries by memory when a
// list grows or opens a gap (a list of 100,000 play counts would otherwise move each entry one
// by one, tens of milliseconds), whenever the attached value allows it.
template <typename T>
struct TStringListEntry {
  QString text;
  T object{};
};

template <typename T>
class QTypeInfo<TStringListEntry<T>> : public QTypeInfoMerger<TStringListEntry<T>, QString, T> {};

template <typename T>
class TStringListEx {
 public:
  using Entry = TStringListEntry<T>;
  // Comparison of two entries by index, as a custom sort hands them over.
  using CompareFn = std::function<int(const TStringListEx&, int, int)>;

  int Count() const { return static_cast<int>(entries_.size()); }
  bool IsEmpty() const { return entries_.isEmpty(); }
  const QString& Strings(int index) const { return entries_.at(index).text; }
  // Read only, also on a list that may be changed: a list shares its entries
  // with its copies until one of them is changed (SetObject and the like).
  const T& Objects(int index) const { return entries_.at(index).object; }
  void SetObject(int index, T object) { entries_[index].object = std::move(object); }
  // Renames an entry in place; a sorted list is the caller's to keep in order.
  void SetString(int index, const QString& text) { entries_[index].text = text; }

  bool Sorted() const { return sorted_; }
  // Making a filled list sorted orders it first, so Find stays right.
  void SetSorted(bool sorted) {
    if (sorted && !sorted_) {
      std::stable_sort(entries_.begin(), entries_.end(),
                       [](const Entry& a, const Entry& b) { return CompareStr(a.text, b.text) < 0; });
    }
    sorted_ = sorted;
  }
  TDuplicates Duplicates() const { return duplicates_; }
  void SetDuplicates(TDuplicates rule) { duplicates_ = rule; }

  int Add(const QString& text) { return AddObject(text, T{}); }
  // Appends (unsorted) or places by Find (sorted). Returns the entry's index; a
  // sorted list with dupIgnore returns the existing entry's index, and with
  // dupError it logs and returns -1.
  int AddObject(const QString& text, T object) {
    if (!sorted_) {
      entries_.append(Entry{text, std::move(object)});
      return Count() - 1;
    }
    int index = 0;
    if (Find(text, index)) {
      if (duplicates_ == TDuplicates::dupIgnore) return index;
      if (duplicates_ == TDuplicates::dupError) {
        LogDuplicateRefused(text);
        return -1;
      }
    }
    entries_.insert(index, Entry{text, std::move(object)});
    return index;
  }
  // Adds entries in their order, as one AddObject each would, to the same
  // list: a sorted list sorts them once instead of opening a gap for each, so
  // a million entries in any order take about as long as in order. Among
  // equal texts the duplicates rule applies as AddObject applies it: with
  // dupIgnore and dupError the first one kept wins (dupError logs the rest),
  // with dupAccept later ones stand before earlier ones.
  void AddObjects(QList<Entry> added) {
    if (!sorted_) {
      entries_.append(std::move(added));
      return;
    }
    const auto less = [](const Entry& a, const Entry& b) { return CompareStr(a.text, b.text) < 0; };
    if (!std::is_sorted(added.cbegin(), added.cend(), less)) TextKeySort::Sort(added);
    QList<Entry> merged;
    merged.reserve(entries_.size() + added.size());
    qsizetype old = 0;
    qsizetype fresh = 0;
    while (old < entries_.size() || fresh < added.size()) {
      // The run of entries equal to the smallest text left, in each list.
      const QString& text =
          fresh == added.size() || (old < entries_.size() && !less(added[fresh], entries_[old]))
              ? entries_[old].text
              : added[fresh].text;
      const qsizetype oldStart = old;
      while (old < entries_.size() && entries_[old].text == text) ++old;
      const qsizetype freshStart = fresh;
      while (fresh < added.size() && added[fresh].text == text) ++fresh;
      if (duplicates_ == TDuplicates::dupAccept) {
        for (qsizetype i = fresh; i-- > freshStart;) merged.append(std::move(added[i]));
      } else if (oldStart == old && freshStart < fresh) {
        merged.append(std::move(added[freshStart]));
      }
      if (duplicates_ == TDuplicates::dupError) {
        for (qsizetype i = oldStart == old ? freshStart + 1 : freshStart; i < fresh; ++i)
          LogDuplicateRefused(added[i].text);
      }
      for (qsizetype i = oldStart; i < old; ++i) merged.append(std::move(entries_[i]));
    }
    entries_ = std::move(merged);
  }
  // Inserts at a position; refused (logged) on a sorted list, whose order Find keeps.
  bool Insert(int index, const QString& text, T object = T{}) {
    if (sorted_) {
      LogInsertIntoSortedRefused(text);
      return false;
    }
    entries_.insert(index, Entry{text, std::move(object)});
    return true;
  }
  // Takes other's entries, shared with it until either list changes them.
  void ShareEntries(const TStringListEx& other) { entries_ = other.entries_; }
  // Whether the two lists hold their entries in one and the same memory.
  bool SharesEntriesWith(const TStringListEx& other) const {
    return !entries_.isEmpty() && entries_.constData() == other.entries_.constData();
  }
  void Delete(int index) { entries_.removeAt(index); }
  void Clear() { entries_.clear(); }
  void Reserve(int count) {
    entries_.reserve(count);
    // A large list is about to be filled at once: its pages come in with one call.
    const size_t room = size_t(entries_.capacity() - entries_.size()) * sizeof(Entry);
    if (room >= kMapInFrom) MapInPages(entries_.data() + entries_.size(), room);
  }
  void Exchange(int a, int b) { std::swap(entries_[a], entries_[b]); }

  int IndexOf(const QString& text) const {
    if (sorted_) {
      int index = 0;
      return Find(text, index) ? index : -1;
    }
    for (int i = 0; i < Count(); ++i) {
      if (CompareText(entries_.at(i).text, text) == 0) return i;
    }
    return -1;
  }
  int IndexOfObject(const T& object) const {
    for (int i = 0; i < Count(); ++i) {
      if (entries_.at(i).object == object) return i;
    }
    return -1;
  }

  // Search by halving over a sorted list: true when an entry equals text; index
  // is then the match (the leftmost one unless duplicates are accepted, which
  // puts a new equal entry before the old ones), else where text would go.
  bool Find(const QString& text, int& index) const {
    bool found = false;
    int low = 0;
    int high = Count() - 1;
    while (low <= high) {
      const int middle = (low + high) / 2;
      const int c = CompareStr(entries_.at(middle).text, text);
      if (c < 0) {
        low = middle + 1;
      } else {
        high = middle - 1;
        if (c == 0) {
          found = true;
          if (duplicates_ != TDuplicates::dupAccept) low = middle;
        }
      }
    }
    index = low;
    return found;
  }

  // The update bracket: callers wrap bulk changes in it; nothing watches this
  // list, so it only counts.
  void BeginUpdate() { ++updateCount_; }
  void EndUpdate() {
    if (updateCount_ > 0) --updateCount_;
  }
  int UpdateCount() const { return updateCount_; }

  // Quicksort (not stable) with a comparison of two entries by index. A sorted
  // list is not reordered: its order belongs to Find. Nor is a list already in
  // order, which costs one comparison an entry to find out: rows filed from a
  // library file the player wrote, or copied from a sorted sub-library, are.
  void CustomSort(const CompareFn& compare) {
    if (sorted_ || Count() < 2 || InOrder(compare)) return;
    QuickSort(0, Count() - 1, compare);
  }

  // As CustomSort with a comparison of keys, one an entry (keys[i] stands for
  // entry i), to the same order: a comparison reads two numbers side by side
  // instead of two entries spread over the heap, so a million entries sort
  // in a fraction of the time.
  template <typename Key>
  void CustomSortByKeys(std::vector<Key> keys) {
    if (sorted_ || Count() < 2 || std::is_sorted(keys.cbegin(), keys.cend())) return;
    std::vector<int> order(static_cast<size_t>(Count()));
    for (int i = 0; i < Count(); ++i) order[size_t(i)] = i;
    QuickSortBy(
        0, Count() - 1,
        [&keys](int a, int b) {
          return keys[size_t(a)] < keys[size_t(b)] ? -1 : (keys[size_t(b)] < keys[size_t(a)] ? 1 : 0);
        },
        [&](int a, int b) {
          std::swap(keys[size_t(a)], keys[size_t(b)]);
          std::swap(order[size_t(a)], order[size_t(b)]);
        });
    QList<Entry> sorted;
    sorted.reserve(entries_.size());
    for (const int from : order) sorted.append(std::move(entries_[from]));
    entries_ = std::move(sorted);
  }

  // As CustomSort, to the same order, in about half the time where two cores
  // are free. Each pass of QuickSort leaves parts that hold entries of their
  // own, and sorting the parts in any order, on any thread, gives the order
  // CustomSort gives. So two threads take parts from a shared list: a large
  // part is split by a pass and its parts go back to the list, a small one is
  // sorted whole. makeCompare gives a comparison for each thread (one that is
  // not safe to share between threads, such as a collator, is made once for
  // each). Whether the list is in order already is found on both threads too,
  // half each, before anything changes: a list in order, shared with another
  // or not, is left as it is.
  template <typename MakeCompare>
  void CustomSortOnTwoThreads(const MakeCompare& makeCompare) {
    const CompareFn compare = makeCompare();
    if (sorted_ || Count() < 2) return;
    const int half = Count() / 2;
    SharedParts parts{{}, std::max(kSortedWholeUpTo, Count() / kPartsPerThread / 2)};
    OrderCheck check;
    std::thread helper;
    try {
      helper = std::thread([&] {
        const CompareFn mine = makeCompare();
        const bool inOrder = InOrder(mine, half, Count(), &check.outOfOrder);
        std::unique_lock lock(check.mutex);
        check.laterHalfInOrder = inOrder;
        check.changed.notify_all();
        check.changed.wait(lock, [&] { return check.sort.has_value(); });
        if (!*check.sort) return;
        lock.unlock();
        SortParts(parts, mine);
      });
    } catch (const std::system_error&) {
      // No thread to be had: this one checks and sorts everything.
    }
    const bool helped = helper.joinable();
    bool inOrder = InOrder(compare, 1, helped ? half : Count(), &check.outOfOrder);
    {
      std::unique_lock lock(check.mutex);
      if (helped) {
        check.changed.wait(lock, [&] { return check.laterHalfInOrder.has_value(); });
        inOrder = inOrder && *check.laterHalfInOrder;
      }
      if (!inOrder) {
        entries_.detach();  // both threads exchange entries: neither may copy the list
        parts.waiting.push_back({0, Count() - 1});
      }
      check.sort = !inOrder;
    }
    check.changed.notify_all();
    if (!inOrder) SortParts(parts, compare);
    if (helped) helper.join();
  }

  auto begin() const { return entries_.cbegin(); }
  auto end() const { return entries_.cend(); }

 private:
  bool InOrder(const CompareFn& compare) const { return InOrder(compare, 1, Count(), nullptr); }
  // Whether each entry from first to before end sorts no earlier than the one
  // before it; gives up early once stop is set (by another thread that found
  // an entry out of order), and sets it on finding one.
  bool InOrder(const CompareFn& compare, int first, int end, std::atomic<bool>* stop) const {
    for (int i = std::max(first, 1); i < end; ++i) {
      if (stop != nullptr && i % 256 == 0 && stop->load(std::memory_order_relaxed)) return false;
      if (compare(*this, i - 1, i) > 0) {
        if (stop != nullptr) stop->store(true, std::memory_order_relaxed);
        return false;
      }
    }
    return true;
  }

  // Between the two threads of CustomSortOnTwoThreads while they check the order.
  struct OrderCheck {
    std::atomic<bool> outOfOrder{false};
    std::optional<bool> laterHalfInOrder;  // the helper's finding
    std::optional<bool> sort;              // the word to the helper: sort, or end
    std::mutex mutex;
    std::condition_variable changed;
  };

  // The parts of a sort on two threads still to be sorted.
  struct SharedParts {
    std::vector<std::pair<int, int>> waiting;  // first and last entry of each
    int splitFrom;                             // parts larger than this are split, not sorted whole
    int working = 0;                           // threads busy with a part
    std::mutex mutex;
    std::condition_variable changed;
  };
  static constexpr int kSortedWholeUpTo = 512;
  // Parts each thread gets to sort whole, about: enough to even out their shares.
  static constexpr int kPartsPerThread = 8;

  // Takes parts until none is waiting and no thread can make more.
  void SortParts(SharedParts& parts, const CompareFn& compare) {
    std::unique_lock lock(parts.mutex);
    for (;;) {
      parts.changed.wait(lock, [&] { return !parts.waiting.empty() || parts.working == 0; });
      if (parts.waiting.empty()) return;
      const auto [left, right] = parts.waiting.back();
      parts.waiting.pop_back();
      ++parts.working;
      lock.unlock();
      std::pair<int, int> split[2] = {{0, -1}, {0, -1}};
      if (right - left + 1 > parts.splitFrom) {
        const auto [j, i] = Partition(left, right, compare);
        split[0] = {left, j};
        split[1] = {i, right};
      } else {
        QuickSort(left, right, compare);
      }
      lock.lock();
      for (const auto& part : split) {
        if (part.first < part.second) parts.waiting.push_back(part);  // one entry or none is in place
      }
      --parts.working;
      parts.changed.notify_all();
    }
  }

  // One pass of QuickSort over [left, right]: afterwards every entry up to j
  // sorts no later than every entry from i on, and those between are in place.
  std::pair<int, int> Partition(int left, int right, const CompareFn& compare) {
    return PartitionBy(
        left, right, [&](int a, int b) { return compare(*this, a, b); },
        [this](int a, int b) { Exchange(a, b); });
  }
  void QuickSort(int left, int right, const CompareFn& compare) {
    QuickSortBy(
        left, right, [&](int a, int b) { return compare(*this, a, b); },
        [this](int a, int b) { Exchange(a, b); });
  }

  // The passes of QuickSort over what compare (two indexes, -1, 0 or 1) and
  // exchange (two indexes) reach: the entries, or keys standing for them.
  template <typename Compare, typename Swap>
  static std::pair<int, int> PartitionBy(int left, int right, const Compare& compare, const Swap& exchange) {
    int i = left;
    int j = right;
    int pivot = (left + right) / 2;
    while (i <= j) {
      while (compare(i, pivot) < 0) ++i;
      while (compare(j, pivot) > 0) --j;
      if (i <= j) {
        if (i != j) {
          exchange(i, j);
          if (pivot == i) {
            pivot = j;
          } else if (pivot == j) {
            pivot = i;
          }
        }
        ++i;
        --j;
      }
    }
    return {j, i};
  }

  template <typename Compare, typename Swap>
  static void QuickSortBy(int left, int right, const Compare& compare, const Swap& exchange) {
    // Recurse into the smaller half and loop over the larger, so the stack
    // stays logarithmic whatever the data.
    while (left < right) {
      const auto [j, i] = PartitionBy(left, right, compare, exchange);
      if (j - left < right - i) {
        if (left < j) QuickSortBy(left, j, compare, exchange);
        left = i;
      } else {
        if (i < right) QuickSortBy(i, right, compare, exchange);
        right = j;
      }
    }
  }

  QList<Entry> entries_;
  static constexpr size_t kMapInFrom = 64 * 1024;
  bool sorted_ = false;
  TDuplicates duplicates_ = TDuplicates::dupIgnore;
  int updateCount_ = 0;
};
