/*
 * Creates and destroys the rows of a browse tree and finds their sub-items by key. SubItems holds
 * the order and the ownership; a row whose list has grown long also has a hash, which adding and
 * removing keep in step with the list.
 */
#include "controls/TQuivListItem.h"

#include "platform/memory/HugePageSlabs.h"

// Rows fill slab blocks by the hundred thousand: the flags sit in the sub-item list's spare bytes.
static_assert(sizeof(TQuivListItem) <= 72);

TQuivListItem* TQuivListItem::MakeInSlab(QString name) {
  void* block = HugePageSlabs::Allocate(sizeof(TQuivListItem));
  if (block == nullptr) return new TQuivListItem(std::move(name));
  auto* row = new (block) TQuivListItem(std::move(name));
  row->inSlab_ = true;
  return row;
}

void TQuivListItem::operator delete(TQuivListItem* row, std::destroying_delete_t) {
  // Read before the destructor runs, as the flag is gone with the row afterwards.
  const bool inSlab = row->inSlab_;
  row->~TQuivListItem();
  if (inSlab) {
    HugePageSlabs::Free(row);
  } else {
    ::operator delete(row, sizeof(TQuivListItem));
  }
}

TQuivListItem::~TQuivListItem() {
  // A sub row points at a sub-item of a filed row, which deletes it; deleting it here too would
  // free it twice.
  if (IsSubRow) return;
  for (const auto& entry : SubItems) delete entry.object;
}

TQuivListSubItem* TQuivListItem::FindSubItem(const QString& key) const {
  if (subItemsByKey_) return subItemsByKey_->value(FoldedKey(key));
  for (const auto& entry : SubItems) {
    if (FoldedKey::SameText(entry.text, key)) return entry.object;
  }
  return nullptr;
}

void TQuivListItem::AddSubItem(const QString& key, TQuivListSubItem* sub) {
  sub->Row = this;
  SubItems.AddObject(key, sub);
  if (subItemsByKey_) {
    subItemsByKey_->insert(FoldedKey(key), sub);
  } else if (SubItems.Count() >= kHashFrom) {
    // The twelfth sub-item brings the hash, with room for 24, and every earlier entry is filed in
    // it, because FindSubItem stops walking the list once a hash exists.
    subItemsByKey_ = std::make_unique<QHash<FoldedKey, TQuivListSubItem*>>();
    subItemsByKey_->reserve(SubItems.Count() * 2);
    for (const auto& entry : SubItems) subItemsByKey_->insert(FoldedKey(entry.text), entry.object);
  }
}

void TQuivListItem::RemoveSubItem(TQuivListSubItem* sub) {
  const int index = SubItems.IndexOfObject(sub);
  if (index < 0) return;
  if (subItemsByKey_) subItemsByKey_->remove(FoldedKey(SubItems.Strings(index)));
  SubItems.Delete(index);
}
