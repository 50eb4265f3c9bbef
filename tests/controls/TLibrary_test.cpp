/*
 * Fills libraries with rows in a known order, sorts them by name or by first sub-item and compares
 * the resulting row names with the expected order. The key tests check that FoldedKey ignores the
 * case of ASCII letters alone and that equal keys hash alike, as lookup in a QHash needs. The
 * collation tests check the comparison by itself, then through Sort, and last on a library big
 * enough for sorting on two threads, against an order computed separately with std::sort.
 */
#include "controls/TLibrary.h"

#include <gtest/gtest.h>

#include <QCollator>
#include <algorithm>
#include <memory>
#include <vector>

#include "controls/TQuivListItem.h"

namespace {

// Rows for a sort test, freed with the test.
struct RowSet {
  // Held by pointer, so a row keeps its address while the vector grows and the pointers make()
  // returned stay valid. The tests declare the set before the library, so the library is destroyed
  // first and its rows outlive it.
  std::vector<std::unique_ptr<TQuivListItem>> rows;

  TQuivListItem* make(const QString& name, const QString& firstSubItem, bool various) {
    rows.push_back(std::make_unique<TQuivListItem>(name));
    auto* sub = new TQuivListSubItem(firstSubItem);
    sub->Various = various;
    rows.back()->SubItems.AddObject(firstSubItem, sub);
    // The second sub-item is the same in all rows, so a sort that read it in place of the first
    // would fall back to the name order and fail.
    rows.back()->SubItems.AddObject(QStringLiteral("Later"), new TQuivListSubItem(QStringLiteral("Later")));
    return rows.back().get();
  }
};

QStringList rowNames(const TLibrary& library) {
  QStringList names;
  // Reads the entries in their stored order, which after Sort is the sorted one.
  for (const auto& entry : library.Items) names << entry.text;
  return names;
}

}  // namespace

TEST(TLibrary, StartsEmptyUnsortedWithNothingSelected) {
  TLibrary library(QStringLiteral("All"));
  EXPECT_EQ(library.Name, QStringLiteral("All"));
  EXPECT_EQ(library.SelectedRow, -1);
  EXPECT_EQ(library.ExpandedRow, -1);
  EXPECT_EQ(library.ScrollPosition, 0);
  EXPECT_EQ(library.SongCount, 0);
  EXPECT_FALSE(library.Visible);
  EXPECT_TRUE(library.Items.IsEmpty());
  EXPECT_FALSE(library.Items.Sorted());
}

TEST(TLibrary, SortsRowsByNameOrByFirstSubItem) {
  const struct {
    const char* name;
    const char* firstSubItem;
    bool various;
  } rows[] = {{"C", "Zulu", false},  {"B", "whatever", true}, {"", "Alpha", false},
              {"A", "Alpha", false}, {"E", "x", true},        {"D", "", false}};
  const struct {
    bool byFirstSubItem;
    QStringList order;
  } cases[] = {
      {false, {"", "A", "B", "C", "D", "E"}},
      // "D" has an empty first sub-item, which sorts first; "Various Artists"
      // sits between Alpha and Zulu, and equal keys fall back to the row names.
      {true, {"D", "", "A", "B", "E", "C"}},
  };
  for (const auto& c : cases) {
    // A fresh set and library for each case, so the second sort starts from the unsorted input and
    // not from the first one's result.
    RowSet set;
    TLibrary library(QStringLiteral("Root"));
    for (const auto& r : rows) {
      library.Items.AddObject(
          QString::fromUtf8(r.name),
          set.make(QString::fromUtf8(r.name), QString::fromUtf8(r.firstSubItem), r.various));
    }
    library.Sort(c.byFirstSubItem);
    EXPECT_EQ(rowNames(library), c.order) << c.byFirstSubItem;
  }
}

TEST(TLibrary, RowKeysMeetWithoutTheCaseOfAsciiLettersOnly) {
  const struct {
    const char* a;
    const char* b;
    bool same;
  } cases[] = {{"The Lamps", "THE LAMPS", true}, {"é", "É", false}, {"Lamps", "Lamp", false}, {"", "", true}};
  for (const auto& c : cases) {
    const FoldedKey a(QString::fromUtf8(c.a));
    const FoldedKey b(QString::fromUtf8(c.b));
    EXPECT_EQ(a == b, c.same) << c.a << " / " << c.b;
    EXPECT_EQ(FoldedKey::SameText(a.Text(), b.Text()), c.same) << c.a << " / " << c.b;
    // Equal keys must hash alike under the same seed, or a QHash would miss them. Unequal keys are
    // not compared by hash, since a collision between them is allowed.
    if (c.same) {
      EXPECT_EQ(qHash(a, 7), qHash(b, 7)) << c.a;
      EXPECT_EQ(qHash(a, 0), qHash(b, 0)) << c.a;
    }
  }
  // A key made without a text is the empty text's.
  EXPECT_TRUE(FoldedKey() == FoldedKey(QString()));
  // The default key and one made from an empty but non-null string must land in the same place of
  // a table.
  EXPECT_EQ(qHash(FoldedKey(), 7), qHash(FoldedKey(QStringLiteral("")), 7));
}

TEST(TLibrary, RowKeysOfALargeLibraryAreFoundInTheirTableWhateverTheirCase) {
  // Keys as a library's rows make them: of one length, told apart by their last characters.
  const auto key = [](int i, bool upper) {
    // For i = 10 this gives "Artist 00001Album 000010". Dividing by 9 lets nine neighbours share
    // an artist, and the zero padding keeps all texts the same length.
    const QString text = QStringLiteral("Artist %1Album %2")
                             .arg(i / 9, 5, 10, QLatin1Char('0'))
                             .arg(i, 6, 10, QLatin1Char('0'));
    return FoldedKey(upper ? text.toUpper() : text);
  };
  constexpr int kKeys = 20000;
  QHash<FoldedKey, int> table;
  // Odd numbers are left out, so the lookups below also try absent keys that differ from stored
  // ones by a digit or so.
  for (int i = 0; i < kKeys; i += 2) table.insert(key(i, false), i);
  ASSERT_EQ(table.size(), kKeys / 2);
  for (int i = 0; i < kKeys; ++i) {
    // Stored in mixed case but looked up in capitals, so a hit needs both the hash and the
    // comparison to ignore case.
    const auto found = table.constFind(key(i, true));
    if (i % 2 == 0) {
      ASSERT_NE(found, table.constEnd()) << i;
      EXPECT_EQ(found.value(), i);
      EXPECT_EQ(found.key().Text(), key(i, false).Text());
    } else {
      EXPECT_EQ(found, table.constEnd()) << i;
    }
  }
}

TEST(TLibrary, RowsSortAlphabeticallyAlsoUnderThePlainLocale) {
  const QStringList names = {"中文", "Zürich", "Eve", "apple", "Émile", "ABBA"};
  // Plain code unit order would be ABBA, Eve, Zürich, apple, Émile, 中文, with capitals before small
  // letters and É after both. Getting this list under the C locale as well shows that the collator
  // does not fall back to that.
  const QStringList expected = {"ABBA", "apple", "Émile", "Eve", "Zürich", "中文"};
  for (const QLocale& locale : {QLocale::c(), QLocale(QStringLiteral("en_US"))}) {
    QStringList sorted = names;
    const QCollator collator = MakeRowCollator(Qt::CaseSensitive, locale);
    std::sort(sorted.begin(), sorted.end(),
              [&](const QString& a, const QString& b) { return CompareLocaleStr(collator, a, b) < 0; });
    EXPECT_EQ(sorted, expected) << locale.name().toStdString();
  }
  // The rows themselves, with whatever locale the tests run under (C in CI).
  RowSet set;
  TLibrary library(QStringLiteral("Root"));
  for (const QString& name : names) library.Items.AddObject(name, set.make(name, name, false));
  library.Sort(false);
  EXPECT_EQ(rowNames(library), expected);
}

TEST(TLibrary, ALargeLibrarySortsToTheOrderOfTheCollation) {
  // Enough rows to be sorted on two threads where there are two cores.
  const QStringList words = {"émile", "Eve",    "apple", "ABBA", "Zürich",
                             "zebra", "Ölfass", "oak",   "中文", "The"};
  // Tied to the library's own threshold, so the test stays above it if the constant changes.
  const int count = TLibrary::kSortOnTwoThreadsFrom + 1000;
  QStringList names, firstSubItems;
  for (int i = 0; i < count; ++i) {
    // The running number at the end makes each name unique, so there is one correct order whatever
    // the sort does with ties. It counts down, so the input does not arrive in order.
    names << words[(i * 7) % words.size()] + QStringLiteral(" ") + words[(i / 10) % words.size()] +
                 QString::number(count - i);
    firstSubItems << words[(i * 3) % words.size()];
  }
  const QCollator collator = MakeRowCollator(Qt::CaseSensitive);
  const auto before = [&](const QString& a, const QString& b) {
    return CompareLocaleStr(collator, a, b) < 0;
  };
  for (const bool byFirstSubItem : {false, true}) {
    SCOPED_TRACE(byFirstSubItem ? "by first sub-item" : "by name");
    RowSet set;
    TLibrary library(QStringLiteral("Root"));
    std::vector<std::pair<QString, QString>> expected;  // (key, row name)
    for (int i = 0; i < count; ++i) {
      // The first sub-item is "émile" or "zebra" exactly where i is a multiple of 5 (3 * 5 % 10 =
      // 5 gives "zebra"). A sort that ignored Various would put these rows under É and Z rather
      // than between "The" and "Zürich".
      const bool various = i % 5 == 0;
      library.Items.AddObject(names[i], set.make(names[i], firstSubItems[i], various));
      expected.emplace_back(byFirstSubItem ? (various ? kVariousArtists : firstSubItems[i]) : names[i],
                            names[i]);
    }
    // Many rows share a first sub-item, so the row name decides between equal keys. When sorting
    // by name the key is the name itself and the second comparison changes nothing.
    std::sort(expected.begin(), expected.end(), [&](const auto& a, const auto& b) {
      const int byKey = CompareLocaleStr(collator, a.first, b.first);
      return byKey != 0 ? byKey < 0 : before(a.second, b.second);
    });
    library.Sort(byFirstSubItem);
    QStringList expectedNames;
    for (const auto& e : expected) expectedNames << e.second;
    EXPECT_EQ(rowNames(library), expectedNames);
  }
}
