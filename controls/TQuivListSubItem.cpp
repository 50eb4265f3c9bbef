/*
 * Creates sub-items in slab blocks, or on the heap when no block is to be had, and gives each back
 * to where it came from.
 */
#include "controls/TQuivListSubItem.h"

#include "platform/memory/HugePageSlabs.h"

TQuivListSubItem* TQuivListSubItem::MakeInSlab(QString name) {
  void* block = HugePageSlabs::Allocate(sizeof(TQuivListSubItem));
  if (block == nullptr) return new TQuivListSubItem(std::move(name));
  auto* sub = new (block) TQuivListSubItem(std::move(name));
  sub->inSlab_ = true;
  return sub;
}

void TQuivListSubItem::operator delete(TQuivListSubItem* sub, std::destroying_delete_t) {
  // Must be read while the sub-item still exists; the destructor ends the flag's life.
  const bool inSlab = sub->inSlab_;
  sub->~TQuivListSubItem();
  if (inSlab) {
    HugePageSlabs::Free(sub);
  } else {
    ::operator delete(sub, sizeof(TQuivListSubItem));
  }
}
