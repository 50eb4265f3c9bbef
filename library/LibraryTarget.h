#pragma once
// What the import and the scans file songs into: the library browser's
// browse tree. An interface, so the readers of the library can be tested and
// measured without widgets.

#include <QString>

#include "core/TSong.h"

class LibraryTarget {
 public:
  virtual ~LibraryTarget() = default;
  // Sub-items, covers and grouping for the browse layout about to be filed.
  virtual void PrepareLayout(bool showSubItems, bool showCovers, bool grouped) = 0;
  // The index of the sub-library of that name, created (appended for -1) when missing.
  virtual int AddSubLibrary(const QString& name, int index) = 0;
  virtual void AddSong(const QString& category, const QString& subCategory, const TSongPtr& song,
                       bool sort) = 0;
};
