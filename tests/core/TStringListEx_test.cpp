/*
 * Checks a list of text and object pairs through lookup, duplicate handling, sorting and bulk
 * adding. Most tests give entries numbered objects, so an object tells where its entry came from
 * and which of several equal ones was kept. The faster paths are held against a plain one: the
 * two-thread sort must end in the same arrangement as the ordinary sort, and adding a batch must
 * match adding its entries singly. Refused duplicates are counted in the in-memory log, shared
 * state that has to be cleared before each counted pass.
 */
#include "core/TStringListEx.h"

#include <gtest/gtest.h>

#include <QHash>
#include <algorithm>
#include <atomic>
#include <optional>
#include <random>
#include <thread>
#include <vector>

#include "platform/log/Log.h"

namespace {

// Sorting and the duplicate rule are set before the first add, so each text goes in under them.
// The object is the position in the argument, not in the finished list: "c", "a", "b" ends as a=1,
// b=2, c=0.
TStringListEx<int> sortedList(std::initializer_list<const char*> texts, TDuplicates rule) {
  TStringListEx<int> list;
  list.SetSorted(true);
  list.SetDuplicates(rule);
  int n = 0;
  for (const char* text : texts) list.AddObject(QString::fromUtf8(text), n++);
  return list;
}

QStringList textsOf(const TStringListEx<int>& list) {
  QStringList texts;
  for (const auto& entry : list) texts << entry.text;
  return texts;
}

}  // namespace

TEST(TStringListEx, UnsortedIndexOfFoldsOnlyAsciiLetters) {
  TStringListEx<int> list;
  list.Add(QStringLiteral("Rock"));
  list.Add(QStringLiteral("Pop"));
  list.Add(QStringLiteral("Électro"));
  list.Add(QStringLiteral("rock"));
  // "ÉLECTRO" finds entry 2 because its É is already identical and the rest is ASCII, while
  // "éLECTRO" differs in a letter that isn't folded. "rock" gives 0, although entry 3 matches
  // exactly, since the first match wins. A prefix such as "Roc" is no match.
  const struct {
    const char* text;
    int index;
  } cases[] = {{"rock", 0},    {"ROCK", 0},     {"pOP", 1},  {"Électro", 2}, {"électro", -1},
               {"ÉLECTRO", 2}, {"éLECTRO", -1}, {"Roc", -1}, {"", -1}};
  for (const auto& c : cases) EXPECT_EQ(list.IndexOf(QString::fromUtf8(c.text)), c.index) << c.text;
}

TEST(TStringListEx, SortedFindReportsMatchOrInsertionPoint) {
  const auto list = sortedList({"c", "a", "b"}, TDuplicates::dupIgnore);
  ASSERT_EQ(textsOf(list), QStringList({"a", "b", "c"}));
  // On a miss the index is where the text would have to go: "bb" belongs between "b" and "c", so
  // 2, and "d" gives 3, the count. "B" is not folded here, unlike in an unsorted list, and sorts
  // before "a".
  const struct {
    const char* text;
    bool found;
    int index;
  } cases[] = {{"b", true, 1}, {"bb", false, 2}, {"B", false, 0},
               {"", false, 0}, {"d", false, 3},  {"a", true, 0}};
  for (const auto& c : cases) {
    // No case expects -7, so a Find that left the index unset on a miss would fail.
    int index = -7;
    EXPECT_EQ(list.Find(QString::fromUtf8(c.text), index), c.found) << c.text;
    EXPECT_EQ(index, c.index) << c.text;
    EXPECT_EQ(list.IndexOf(QString::fromUtf8(c.text)), c.found ? c.index : -1) << c.text;
  }
}

TEST(TStringListEx, SortedOrderIsOrdinalByCodeUnit) {
  // The code units are B 0x42, Z 0x5A, a 0x61, b 0x62, e 0x65 and é 0xE9, so capitals come before
  // all small letters and the accented letter comes last.
  const auto list = sortedList({"b", "B", "é", "a", "Z", "e"}, TDuplicates::dupIgnore);
  EXPECT_EQ(textsOf(list), QStringList({"B", "Z", "a", "b", "e", "é"}));
}

TEST(TStringListEx, DuplicatesRuleOfASortedList) {
  const struct {
    TDuplicates rule;
    int secondAddResult;
    int count;
  } cases[] = {
      {TDuplicates::dupIgnore, 1, 2}, {TDuplicates::dupAccept, 1, 3}, {TDuplicates::dupError, -1, 2}};
  for (const auto& c : cases) {
    auto list = sortedList({"a", "x"}, c.rule);
    // The list holds a=0 and x=1 before this call. An ignored duplicate returns the index of the
    // entry already there, an accepted one its own new index, and a refused one -1.
    EXPECT_EQ(list.AddObject(QStringLiteral("x"), 99), c.secondAddResult);
    EXPECT_EQ(list.Count(), c.count);
    int index = -1;
    ASSERT_TRUE(list.Find(QStringLiteral("x"), index));
    EXPECT_EQ(index, 1);
    // Accepted duplicates go before the equal ones, so the newer entry is found.
    EXPECT_EQ(list.Objects(index), c.rule == TDuplicates::dupAccept ? 99 : 1);
  }
}

TEST(TStringListEx, LeftmostMatchAmongAcceptedDuplicates) {
  // Sorted, this is a, x, x, x, z. A binary search that stopped at its first hit, the middle entry
  // 2, would miss the required 1.
  auto list = sortedList({"x", "x", "x", "a", "z"}, TDuplicates::dupAccept);
  int index = -1;
  EXPECT_TRUE(list.Find(QStringLiteral("x"), index));
  EXPECT_EQ(index, 1);
}

TEST(TStringListEx, SortedListRefusesInsertAtAPositionAndSortsWhenMadeSorted) {
  TStringListEx<int> list;
  list.Add(QStringLiteral("b"));
  list.Add(QStringLiteral("a"));
  EXPECT_TRUE(list.Insert(0, QStringLiteral("c")));
  list.SetSorted(true);
  EXPECT_EQ(textsOf(list), QStringList({"a", "b", "c"}));
  EXPECT_FALSE(list.Insert(0, QStringLiteral("z")));
  EXPECT_EQ(list.Count(), 3);
}

TEST(TStringListEx, CustomSortOrdersByTheComparison) {
  TStringListEx<int> list;
  const int values[] = {5, 3, 9, 1, 7, 3, 8, 2, 6, 4, 0};
  for (int v : values) list.AddObject(QString::number(v), v);
  // The comparison gets two indexes into the list it is passed, not values, and must read the
  // entries through that list. Subtracting a's object from b's gives descending order.
  list.CustomSort([](const TStringListEx<int>& l, int a, int b) { return l.Objects(b) - l.Objects(a); });
  // The value 3 occurs twice, so neighbours may be equal.
  for (int i = 1; i < list.Count(); ++i) EXPECT_GE(list.Objects(i - 1), list.Objects(i));
  EXPECT_EQ(list.Count(), 11);
}

TEST(TStringListEx, CustomSortLeavesAListInOrderAsItIsAfterOneLook) {
  // Values compared by their tens only, so equal entries tell whether the sort moved them.
  const struct {
    std::vector<int> values;
    bool inOrder;
  } cases[] = {
      {{10, 11, 12, 20, 21, 30, 31, 32, 40}, true},
      {{10, 10, 10, 10, 10}, true},
      {{10, 11, 20, 30, 31, 40, 12}, false},  // one entry out of place, at the end
      {{40, 30, 20, 10}, false},
  };
  for (const auto& c : cases) {
    TStringListEx<int> list;
    for (int v : c.values) list.AddObject(QString::number(v), v);
    int comparisons = 0;
    list.CustomSort([&](const TStringListEx<int>& l, int a, int b) {
      ++comparisons;
      // Integer division makes 10, 11 and 12 all compare as 1.
      return l.Objects(a) / 10 - l.Objects(b) / 10;
    });
    std::vector<int> sorted;
    for (int i = 0; i < list.Count(); ++i) sorted.push_back(list.Objects(i));
    if (c.inOrder) {
      EXPECT_EQ(sorted, c.values);
      // One pass over neighbouring pairs proves the order: nine values take 8 comparisons, and no
      // more may follow.
      EXPECT_EQ(comparisons, int(c.values.size()) - 1);
    } else {
      // Order within the same tens is left open here, so just the tens are checked.
      EXPECT_TRUE(std::is_sorted(sorted.begin(), sorted.end(), [](int a, int b) { return a / 10 < b / 10; }));
      EXPECT_GT(comparisons, int(c.values.size()) - 1);
    }
  }
}

TEST(TStringListEx, SortingOnTwoThreadsGivesTheOrderOfTheOneThreadSort) {
  // Keys with many equals: their entries' final places show any step the two ways do differently.
  std::mt19937 random(7);
  std::vector<int> shuffled(3000);
  // 3000 keys drawn from 500 values make repeats certain, and the fixed seed gives the same keys
  // on each run.
  for (int& v : shuffled) v = int(random() % 500);
  std::vector<int> ascending(3000), descending(3000), pipe(3001);
  for (int i = 0; i < 3000; ++i) ascending[size_t(i)] = i / 3;
  std::reverse_copy(ascending.begin(), ascending.end(), descending.begin());
  for (int i = 0; i <= 3000; ++i) pipe[size_t(i)] = i <= 1500 ? i : 3000 - i;
  // The two threads check the order half each: the one pair out of order
  // lies where the halves meet, or at either end.
  std::vector<int> middlePair = ascending, firstPair = ascending, lastPair = ascending;
  // Positions 1499 and 1500 held 499 and 500. Exchanged, they read 500, 499, while their outer
  // neighbours, 499 and 500, keep the other pairs in order.
  std::swap(middlePair[1499], middlePair[1500]);
  middlePair[1499] = middlePair[1500] + 1;
  // The list now starts 1, 0, 0.
  firstPair[0] = 1;
  // The list now ends 999, 998.
  lastPair[2999] = lastPair[2998] - 1;
  const struct {
    const char* name;
    std::vector<int> keys;
  } cases[] = {
      {"shuffled, many equal", shuffled},
      {"in order", ascending},
      {"reversed", descending},
      {"rising then falling", pipe},
      {"all equal", std::vector<int>(3000, 4)},
      {"two entries", {2, 1}},
      {"first split leaves one side empty", {0, 5, 5, 5, 5}},
      {"in order but where the halves meet", middlePair},
      {"in order but the first pair", firstPair},
      {"in order but the last pair", lastPair},
      {"three in order", {1, 2, 2}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TStringListEx<int> one, two;
    for (size_t i = 0; i < c.keys.size(); ++i) {
      // The object is the entry's starting position. It leads the comparison to the key and
      // afterwards shows which of several equal entries ended up where.
      one.AddObject(QString::number(c.keys[i]), int(i));
      two.AddObject(QString::number(c.keys[i]), int(i));
    }
    const auto byKey = [&](const TStringListEx<int>& l, int a, int b) {
      return c.keys[size_t(l.Objects(a))] - c.keys[size_t(l.Objects(b))];
    };
    // A list in order is left as it is, still sharing its entries; another is sorted into its own.
    TStringListEx<int> twin;
    // Sharing has to be set up before the sort, so that the check below can tell whether the sort
    // gave the list entries of its own.
    twin.ShareEntries(two);
    const bool inOrder = std::is_sorted(c.keys.begin(), c.keys.end());
    one.CustomSort(byKey);
    // Each comparison made stays on the thread it was made for.
    std::atomic<int> made{0};
    std::atomic<bool> shared{false};
    two.CustomSortOnTwoThreads([&] {
      ++made;
      return
          [&, owner = std::optional<std::thread::id>()](const TStringListEx<int>& l, int a, int b) mutable {
            // The owner is taken at the first call, not at creation, so a comparison may be made
            // on one thread and used on another. A later call from a different thread sets the
            // flag, which is atomic because both threads may write it.
            if (!owner) owner = std::this_thread::get_id();
            if (*owner != std::this_thread::get_id()) shared = true;
            return byKey(l, a, b);
          };
    });
    EXPECT_FALSE(shared);
    EXPECT_LE(made, 2);
    EXPECT_EQ(two.SharesEntriesWith(twin), inOrder);
    ASSERT_EQ(two.Count(), one.Count());
    for (int i = 0; i < one.Count(); ++i) {
      ASSERT_EQ(two.Objects(i), one.Objects(i)) << "at " << i;
      // The text must have moved together with its object.
      ASSERT_EQ(two.Strings(i), one.Strings(i)) << "at " << i;
    }
  }
}

TEST(TStringListEx, KeepsSharedObjectsWithoutOwningThem) {
  auto shared = std::make_shared<int>(4);
  {
    TStringListEx<std::shared_ptr<int>> list;
    list.AddObject(QStringLiteral("four"), shared);
    // The list holds its own copy of the pointer, which is released when the list goes out of
    // scope.
    EXPECT_EQ(shared.use_count(), 2);
  }
  EXPECT_EQ(shared.use_count(), 1);
}

// Adding many entries at once gives the list that one AddObject each gives:
// the same order, the same duplicates kept, whatever order they come in.
TEST(TStringListEx, AddingManyAtOnceGivesTheListOfOneAddEach) {
  const struct {
    const char* name;
    bool sorted;
    TDuplicates rule;
  } lists[] = {{"sorted, dupIgnore", true, TDuplicates::dupIgnore},
               {"sorted, dupAccept", true, TDuplicates::dupAccept},
               {"sorted, dupError", true, TDuplicates::dupError},
               {"unsorted", false, TDuplicates::dupIgnore}};
  const struct {
    const char* name;
    int before;   // entries in the list already
    int added;    // entries added
    int letters;  // texts drawn from this many, so that some repeat
    bool inOrder;
  } fills[] = {{"empty list, shuffled, many repeats", 0, 500, 40, false},
               {"filled list, shuffled, repeats of the old ones", 60, 400, 80, false},
               {"empty list, in order with repeats", 0, 300, 50, true},
               {"nothing added", 20, 0, 20, false},
               {"nothing before, one added", 0, 1, 1, false}};
  std::mt19937 random(7);
  for (const auto& kind : lists) {
    for (const auto& fill : fills) {
      SCOPED_TRACE(std::string(kind.name) + ", " + fill.name);
      // Old and new entries draw from the same range of texts, which is how added ones come to
      // repeat those already present. The range must be at least 1, even when nothing is added,
      // because it is a divisor.
      const auto text = [&] { return QStringLiteral("/m/%1.mp3").arg(int(random() % fill.letters)); };
      TStringListEx<int> oneByOne;
      oneByOne.SetSorted(kind.sorted);
      oneByOne.SetDuplicates(kind.rule);
      // Old entries get objects from 0 downwards and added ones from 0 upwards, so below zero an
      // object marks an old entry that was kept.
      for (int i = 0; i < fill.before; ++i) oneByOne.AddObject(text(), -i);
      // The copy is taken after the first fill and before the adds, so both lists start out equal.
      TStringListEx<int> atOnce = oneByOne;
      QList<TStringListEx<int>::Entry> added;
      for (int i = 0; i < fill.added; ++i) added.append({text(), i});
      if (fill.inOrder) {
        // A stable sort keeps equal texts in the order they were drawn, so the lower object still
        // comes first.
        std::stable_sort(added.begin(), added.end(),
                         [](const auto& a, const auto& b) { return CompareStr(a.text, b.text) < 0; });
      }
      const auto refusals = [] {
        return Log::memory().toText().count(QStringLiteral("String list does not allow duplicates"));
      };
      Log::memory().clear();
      for (const auto& entry : added) oneByOne.AddObject(entry.text, entry.object);
      const qsizetype refusedOneByOne = refusals();
      Log::memory().clear();
      atOnce.AddObjects(added);
      // A batch must log as many refusals as the single adds do, not one for the whole batch.
      EXPECT_EQ(refusals(), refusedOneByOne);
      ASSERT_EQ(atOnce.Count(), oneByOne.Count());
      for (int i = 0; i < oneByOne.Count(); ++i) {
        EXPECT_EQ(atOnce.Strings(i), oneByOne.Strings(i)) << i;
        EXPECT_EQ(atOnce.Objects(i), oneByOne.Objects(i)) << i;
      }
      // Still findable: the sorted list's order is Find's.
      for (const auto& entry : added) {
        // Ignored and refused texts are found too, through the equal entry that kept them out.
        EXPECT_GE(atOnce.IndexOf(entry.text), 0);
      }
    }
  }
}

// A large list is sorted on two threads: still in order, and of equal texts
// the first added is the one kept.
TEST(TStringListEx, AddingALargeListAtOnceKeepsTheFirstOfEqualTexts) {
  std::mt19937 random(3);
  QList<TStringListEx<int>::Entry> added;
  // With 200000 entries and at most 150000 different texts, at least 50000 are repeats.
  for (int i = 0; i < 200000; ++i) added.append({QStringLiteral("/m/%1.mp3").arg(int(random() % 150000)), i});
  TStringListEx<int> list;
  list.SetSorted(true);
  list.SetDuplicates(TDuplicates::dupIgnore);
  list.AddObjects(added);
  QHash<QString, int> first;
  // Builds the expected result separately: for a text added as 5 and again as 9, the map keeps 5.
  for (const auto& entry : added)
    first.insert(entry.text, std::min(first.value(entry.text, entry.object), entry.object));
  ASSERT_EQ(list.Count(), first.size());
  for (int i = 0; i < list.Count(); ++i) {
    // Strictly less, so a repeat left in the list fails as well as a wrong order.
    if (i > 0) ASSERT_LT(CompareStr(list.Strings(i - 1), list.Strings(i)), 0) << i;
    ASSERT_EQ(list.Objects(i), first.value(list.Strings(i))) << i;
  }
}
