#pragma once
// A sub-item of a browse-tree row (an album, an artist or a single song) and
// the songs filed under it, in order of filing. The songs are shared: the list
// control's all-songs list is what keeps a song in the library.

#include <QList>
#include <QString>

#include "core/TSong.h"

class TQuivListItem;

class TQuivListSubItem {
 public:
  explicit TQuivListSubItem(QString name) : Name(std::move(name)) {}

  QString Name;
  QList<TSongPtr> Songs;
  // In a grouped control: songs of more than one sub-category were filed here,
  // and the row stands for "Various Artists".
  bool Various = false;
  // The filed row that owns this sub-item.
  TQuivListItem* Row = nullptr;
};
