#pragma once
// A row of a list control's browse tree (a category such as an artist or an
// album) with its sub-items. A filed row owns its sub-items; a sub row, which
// expanding a row inserts below it, only points at one of that row's.
// A filed row may be listed by two sub-libraries at once (Holders).

#include <QHash>
#include <QString>
#include <cstddef>
#include <memory>
#include <new>

#include "controls/TQuivListSubItem.h"
#include "controls/TSubItemList.h"
#include "core/FoldedKey.h"

class TQuivListItem {
 public:
  explicit TQuivListItem(QString name, bool isSubRow = false) : Name(std::move(name)), IsSubRow(isSubRow) {}
  ~TQuivListItem();
  TQuivListItem(const TQuivListItem&) = delete;
  TQuivListItem& operator=(const TQuivListItem&) = delete;

  // Made while a library loads: in a slab block, which lives about as long
  // and costs no heap header; on the heap where no slab block can be had.
  static TQuivListItem* MakeInSlab(QString name);
  // delete gives the block back where it came from.
  void operator delete(TQuivListItem* row, std::destroying_delete_t);
  // For a new-expression whose constructor throws.
  void operator delete(void* block, std::size_t bytes) { ::operator delete(block, bytes); }

  // The filed sub-item under key (A-Z case ignored); null when none.
  TQuivListSubItem* FindSubItem(const QString& key) const;
  // Files a new sub-item under key; the row owns it from now on.
  void AddSubItem(const QString& key, TQuivListSubItem* sub);
  // Takes the sub-item out (the caller deletes it).
  void RemoveSubItem(TQuivListSubItem* sub);

  QString Name;
  // Its spare bytes at the end hold the flags that follow.
  [[no_unique_address]] TSubItemList SubItems;  // key -> sub-item, in order of creation
  bool IsSubRow = false;
  // The sub-libraries that list this very row: 2 while "All" lists a shown
  // sub-library's row, which holds the same songs under the same keys, in
  // place of a copy of its own. The tree copies a shared row before either
  // side changes it, and deletes a row once no sub-library lists it.
  quint8 Holders = 1;

 private:
  bool inSlab_ = false;
  // Most rows hold a handful of sub-items, which a walk finds faster than a
  // hash and in a fraction of its memory; rows with many get a hash.
  static constexpr int kHashFrom = 12;
  std::unique_ptr<QHash<FoldedKey, TQuivListSubItem*>> subItemsByKey_;
};
