#pragma once
// One sub-library of a list control (a library root, or "All"): its rows and
// where the view stands in it. The rows (TQuivListItem) belong to the browse
// tree of the list controls, which creates and deletes them; a TLibrary only
// lists them.

#include <QCollator>
#include <QHash>
#include <QLocale>
#include <QString>
#include <QThread>
#include <atomic>

#include "core/FoldedKey.h"
#include "core/ProcessValues.h"
#include "core/TStringListEx.h"

class TQuivListItem;

// The collation rows and sub-items are sorted with: the locale's own, or the
// English one where the locale is C or POSIX (a kiosk started by a service
// manager), whose code-unit order would put every capital before any small
// letter and accented letters after Z.
QCollator MakeRowCollator(Qt::CaseSensitivity sensitivity, const QLocale& locale = QLocale::system());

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
  // for a various one, then by the rows' names.
  void Sort(bool byFirstSubItem);

  QString Name;
  // Tells this sub-library from every other made in the run (never 0).
  const quint32 Id = NextId();
  int ScrollPosition = 0;               // pixels
  int SelectedRow = -1;                 // index in Items, -1 for none
  int ExpandedRow = -1;                 // index in Items of the expanded row, -1 for none
  int SongCount = 0;                    // song entries filed into the sub-items
  bool Visible = false;                 // shown in "All": its songs are filed there too
  TStringListEx<TQuivListItem*> Items;  // row key -> row (not owned)
  // Row key (A-Z case ignored) -> the filed row under it, kept by the browse
  // tree so that filing a song finds its row without walking Items.
  QHash<FoldedKey, TQuivListItem*> RowsByKey;

  // Rows from which a second thread pays for its start.
  static constexpr int kSortOnTwoThreadsFrom = 2000;

 private:
  static quint32 NextId() {
    static std::atomic<quint32> made{0};
    quint32 id = 0;
    while (id == 0) id = made.fetch_add(1, std::memory_order_relaxed) + 1;
    return id;
  }
};
