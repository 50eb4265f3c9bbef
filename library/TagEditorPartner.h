#pragma once
// What the tag editor reaches outside itself: the browse layout, which decides
// the fields several songs share, and the library that files a song again
// after its tags changed. The main window implements it.

#include <QString>

#include "core/TSong.h"

class TagEditorPartner {
 public:
  virtual ~TagEditorPartner() = default;

  // The layout the library files songs in (TLibrarySortMode, 1 to 9).
  virtual int SortMode() const = 0;
  // A song's tags were stored: file it again, given the categories it had before.
  virtual void RefileSong(const QString& oldCategory, const QString& oldSubCategory,
                          const TSongPtr& song) = 0;
};
