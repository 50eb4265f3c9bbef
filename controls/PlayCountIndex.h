#pragma once
// The play counts a song list shows, found by path through a hash index over
// the main window's play-count list (path -> five-digit count text), so a
// paint never walks a list of tens of thousands of entries. Paths compare
// case-sensitively.
//
// The list is not owned and may change behind the index: an entry found is
// checked against the list, and any doubt rebuilds the index.

#include <QHash>
#include <QString>

#include "core/TStringListEx.h"

class PlayCountIndex {
 public:
  using List = TStringListEx<QString>;

  // nullptr: no play counts.
  void SetList(const List* list);
  const List* GetList() const { return list_; }
  // The list changed in a way the index cannot see (an entry replaced by another).
  void Invalidate() { valid_ = false; }

  // The play count of the file: 0 when it is not listed; the count text read as
  // a number (leading zeros dropped, unreadable text as 0).
  int CountOf(const QString& path);
  // The count text stored for the file; false when it is not listed.
  bool TextOf(const QString& path, QString& text);

 private:
  void Rebuild();
  // The entry of the path, -1 when none.
  int indexOf(const QString& path);

  const List* list_ = nullptr;
  QHash<QString, int> indexByPath_;
  int indexedCount_ = -1;
  bool valid_ = false;
};
