#pragma once
// A browse tree stand-in that records what the library readers file into it.

#include <QStringList>
#include <functional>
#include <vector>

#include "core/TSong.h"
#include "library/LibraryTarget.h"

struct FiledSong {
  QString subLibrary, category, subCategory;
  TSongPtr song;
};

class RecordingTarget : public LibraryTarget {
 public:
  void PrepareLayout(bool subItems, bool covers, bool isGrouped) override {
    showSubItems = subItems;
    showCovers = covers;
    grouped = isGrouped;
  }
  int AddSubLibrary(const QString& name, int) override {
    const int at = subLibraries.indexOf(name);
    if (at >= 0) return at;
    subLibraries << name;
    return subLibraries.size() - 1;
  }
  void AddSong(const QString& category, const QString& subCategory, const TSongPtr& song, bool) override {
    filed.push_back({song->GetCategory(), category, subCategory, song});
    if (afterAdd) afterAdd();
  }

  bool showSubItems = false, showCovers = false, grouped = false;
  QStringList subLibraries;
  std::vector<FiledSong> filed;
  std::function<void()> afterAdd;
};
