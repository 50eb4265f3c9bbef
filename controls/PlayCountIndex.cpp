#include "controls/PlayCountIndex.h"

void PlayCountIndex::SetList(const List* list) {
  list_ = list;
  valid_ = false;
}

void PlayCountIndex::Rebuild() {
  indexByPath_.clear();
  indexByPath_.reserve(list_->Count());
  // The first entry of a path answers for it, as a search from the front would.
  for (int i = list_->Count() - 1; i >= 0; --i) indexByPath_.insert(list_->Strings(i), i);
  indexedCount_ = list_->Count();
  valid_ = true;
}

int PlayCountIndex::CountOf(const QString& path) {
  if (list_ == nullptr) return 0;
  if (!valid_ || indexedCount_ != list_->Count()) Rebuild();
  int index = indexByPath_.value(path, -1);
  if (index >= 0 && list_->Strings(index) != path) {
    // Entries moved (the list is re-sorted by count as songs are played).
    Rebuild();
    index = indexByPath_.value(path, -1);
  }
  return index < 0 ? 0 : list_->Objects(index).toInt();
}
