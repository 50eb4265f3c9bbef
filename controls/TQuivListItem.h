#pragma once
// A row of a list control's browse tree (a category such as an artist or an
// album) with its sub-items. A filed row owns its sub-items; a sub row, which
// expanding a row inserts below it, only points at one of that row's.

#include <QHash>
#include <QString>

#include "controls/TQuivListSubItem.h"
#include "core/TStringListEx.h"

class TQuivListItem {
 public:
  explicit TQuivListItem(QString name, bool isSubRow = false) : Name(std::move(name)), IsSubRow(isSubRow) {}
  ~TQuivListItem();
  TQuivListItem(const TQuivListItem&) = delete;
  TQuivListItem& operator=(const TQuivListItem&) = delete;

  QString Name;
  TStringListEx<TQuivListSubItem*> SubItems;  // key -> sub-item, in order of creation
  bool IsSubRow = false;
  // Folded sub-item key -> sub-item, kept with SubItems by the browse tree.
  QHash<QString, TQuivListSubItem*> SubItemsByKey;
};
