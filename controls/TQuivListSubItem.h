#pragma once
// A sub-item of a browse-tree row (an album, an artist or a single song) and
// the songs filed under it, in order of filing. The songs are shared: the list
// control's all-songs list is what keeps a song in the library.

#include <QList>
#include <QString>
#include <atomic>
#include <cstddef>
#include <new>

#include "core/TSong.h"

class TQuivListItem;

class TQuivListSubItem {
 public:
  explicit TQuivListSubItem(QString name) : Name(std::move(name)) {}
  TQuivListSubItem(const TQuivListSubItem&) = delete;
  TQuivListSubItem& operator=(const TQuivListSubItem&) = delete;

  // Made while a library loads: in a slab block, which lives about as long
  // and costs no heap header; on the heap where no slab block can be had.
  static TQuivListSubItem* MakeInSlab(QString name);
  // delete gives the block back where it came from.
  void operator delete(TQuivListSubItem* sub, std::destroying_delete_t);
  // For a new-expression whose constructor throws.
  void operator delete(void* block, std::size_t bytes) { ::operator delete(block, bytes); }

  QString Name;
  QList<TSongPtr> Songs;
  // In a grouped control: songs of more than one sub-category were filed here,
  // and the row stands for "Various Artists".
  bool Various = false;

 private:
  bool inSlab_ = false;  // fills the space after Various too

 public:
  // Tells this sub-item from every other made in the run, one made where a
  // deleted one was included (never 0): what a view did for a sub-item is
  // kept by it. It fills the space after Various.
  const quint32 Serial = NextSerial();
  // The filed row that owns this sub-item.
  TQuivListItem* Row = nullptr;

 private:
  static quint32 NextSerial() {
    // Sub-items are filed on several threads at once.
    static std::atomic<quint32> made{0};
    quint32 serial = 0;
    while (serial == 0) serial = made.fetch_add(1, std::memory_order_relaxed) + 1;
    return serial;
  }
};
