#pragma once
// One sub-library of a list control (a library root, or "All"): its rows and
// where the view stands in it. The rows (TQuivListItem) belong to the browse
// tree of the list controls, which creates and deletes them; a TLibrary only
// lists them.

#include <QCollator>
#include <QHash>
#include <QLocale>
#include <QString>
#include <algorithm>
#include <optional>
#include <vector>

#include "core/FoldedKey.h"
#include "core/ProcessValues.h"
#include "core/TStringListEx.h"

class TQuivListItem;

// The collation rows and sub-items are sorted with: the locale's own, or the
// English one where the locale is C or POSIX (a kiosk started by a service
// manager), whose code-unit order would put every capital before any small
// letter and accented letters after Z.
QCollator MakeRowCollator(Qt::CaseSensitivity sensitivity, const QLocale& locale = QLocale::system());

// A text's collation key, compared as CompareLocaleStr compares the texts.
class RowSortKey {
 public:
  RowSortKey() = default;
  RowSortKey(const QCollator& collator, const QString& text);
  int Compare(const RowSortKey& other) const;

 private:
  std::optional<QCollatorSortKey> key_;  // none for an empty text
};

// Compares two texts with the user's locale collation, case-sensitive; an empty
// text sorts before any other.
int CompareLocaleStr(const QCollator& collator, const QString& a, const QString& b);

class TLibrary {
 public:
  explicit TLibrary(QString name) : Name(std::move(name)) {}
  TLibrary(const TLibrary&) = delete;
  TLibrary& operator=(const TLibrary&) = delete;

  void BeginUpdate() { Items.BeginUpdate(); }
  void EndUpdate() { Items.EndUpdate(); }

  // Sorts the rows in place: by row name, or (byFirstSubItem, the list control's
  // grouped mode) by the name of each row's first sub-item, "Various Artists"
  // for a various one, then by the rows' names. A template only so that the
  // row type, which lives with the browse tree, need not be known here; the
  // browse tree instantiates it.
  template <typename Row = TQuivListItem>
  void Sort(bool byFirstSubItem);

  QString Name;
  int ScrollPosition = 0;               // pixels
  int SelectedRow = -1;                 // index in Items, -1 for none
  int ExpandedRow = -1;                 // index in Items of the expanded row, -1 for none
  int SongCount = 0;                    // song entries filed into the sub-items
  bool Visible = false;                 // shown in "All": its songs are filed there too
  TStringListEx<TQuivListItem*> Items;  // row key -> row (not owned)
  // Row key (A-Z case ignored) -> the filed row under it, kept by the browse
  // tree so that filing a song finds its row without walking Items.
  QHash<FoldedKey, TQuivListItem*> RowsByKey;
};

template <typename Row>
void TLibrary::Sort(bool byFirstSubItem) {
  if (Items.Sorted() || Items.Count() < 2) return;
  // Each text is turned into its collation key once; comparing keys is far
  // cheaper than collating the texts again at every step of the sort.
  const QCollator collator = MakeRowCollator(Qt::CaseSensitive);
  struct Keyed {
    RowSortKey first;  // the row name, or its first sub-item's
    RowSortKey name;   // the row name again, for ties (grouped only)
    int index;
  };
  std::vector<Keyed> keyed;
  keyed.reserve(Items.Count());
  for (int i = 0; i < Items.Count(); ++i) {
    if (!byFirstSubItem) {
      keyed.push_back({RowSortKey(collator, Items.Strings(i)), RowSortKey(), i});
      continue;
    }
    const Row* row = Items.Objects(i);
    const auto* first = row->SubItems.Objects(0);
    keyed.push_back({RowSortKey(collator, first->Various ? kVariousArtists : first->Name),
                     RowSortKey(collator, row->Name), i});
  }
  std::stable_sort(keyed.begin(), keyed.end(), [&](const Keyed& a, const Keyed& b) {
    const int byKey = a.first.Compare(b.first);
    return byKey != 0 ? byKey < 0 : (byFirstSubItem && a.name.Compare(b.name) < 0);
  });
  std::vector<int> order;
  order.reserve(keyed.size());
  for (const Keyed& k : keyed) order.push_back(k.index);
  Items.Reorder(order);
}
