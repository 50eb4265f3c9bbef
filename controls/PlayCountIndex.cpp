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

int PlayCountIndex::indexOf(const QString& path) {
  if (list_ == nullptr) return -1;
  if (!valid_ || indexedCount_ != list_->Count()) Rebuild();
  int index = indexByPath_.value(path, -1);
  if (index >= 0 && list_->Strings(index) != path) {
    // Entries moved (the list is re-sorted by count as songs are played).
    Rebuild();
    index = indexByPath_.value(path, -1);
  }
  return index;
}

int PlayCountIndex::CountOf(const QString& path) {
  const int index = indexOf(path);
  return index < 0 ? 0 : list_->Objects(index).toInt();
}

bool PlayCountIndex::TextOf(const QString& path, QString& text) {
  const int index = indexOf(path);
  if (index < 0) return false;
  text = list_->Objects(index);
  return true;
}
