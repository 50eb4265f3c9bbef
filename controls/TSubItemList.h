#pragma once
// The sub-items of a browse-tree row: key -> sub-item, in order of creation.
//
// Most rows of a library filed by folder hold a single sub-item, and a list
// of its own would cost a heap block a row for one entry. A list of one keeps
// its entry in place; from the second entry on the entries move into a string
// list, which they then stay in.

#include <QString>
#include <iterator>
#include <memory>
#include <new>
#include <utility>

#include "core/TStringListEx.h"

class TQuivListSubItem;

class TSubItemList {
 public:
  using Entry = TStringListEntry<TQuivListSubItem*>;
  using List = TStringListEx<TQuivListSubItem*>;

  TSubItemList() {}
  ~TSubItemList() { Reset(); }
  TSubItemList(const TSubItemList&) = delete;
  TSubItemList& operator=(const TSubItemList&) = delete;

  int Count() const { return inList_ ? list_.Count() : int(hasOne_); }
  bool IsEmpty() const { return Count() == 0; }
  const QString& Strings(int index) const { return inList_ ? list_.Strings(index) : one_.text; }
  TQuivListSubItem* Objects(int index) const { return inList_ ? list_.Objects(index) : one_.object; }

  // Appends; returns the entry's index.
  int AddObject(const QString& text, TQuivListSubItem* sub) {
    if (!inList_ && !hasOne_) {
      one_.text = text;
      one_.object = sub;
      hasOne_ = true;
      return 0;
    }
    if (!inList_) {
      Entry first = std::move(one_);
      one_.~Entry();
      new (&list_) List();
      inList_ = true;
      hasOne_ = false;
      list_.AddObject(first.text, first.object);
    }
    return list_.AddObject(text, sub);
  }
  void Delete(int index) {
    if (inList_) {
      list_.Delete(index);
    } else if (index == 0 && hasOne_) {
      one_.text = QString();
      one_.object = nullptr;
      hasOne_ = false;
    }
  }
  // By key, the letters A-Z folded as the list compares them.
  int IndexOf(const QString& text) const {
    if (inList_) return list_.IndexOf(text);
    return hasOne_ && CompareText(one_.text, text) == 0 ? 0 : -1;
  }
  int IndexOfObject(TQuivListSubItem* sub) const {
    if (inList_) return list_.IndexOfObject(sub);
    return hasOne_ && one_.object == sub ? 0 : -1;
  }

  // Nothing watches the sub-items: the bracket of a bulk change does nothing.
  void BeginUpdate() {}
  void EndUpdate() {}

  // As the string list sorts: one entry is in order already.
  void CustomSort(const List::CompareFn& compare) {
    if (inList_) list_.CustomSort(compare);
  }

  const Entry* begin() const { return inList_ ? std::to_address(list_.begin()) : &one_; }
  const Entry* end() const { return inList_ ? std::to_address(list_.end()) : &one_ + int(hasOne_); }

 private:
  void Reset() {
    if (inList_) {
      list_.~List();
    } else {
      one_.~Entry();
    }
  }

  union {
    Entry one_{};
    List list_;
  };
  bool inList_ = false;
  bool hasOne_ = false;
};
