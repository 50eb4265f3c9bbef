// The browse tree made and let go, its view, and the queries answered from it.

#include "controls/TBrowseTree.h"

#include <algorithm>

namespace {

// Stands in while no control shows the tree.
class NullView final : public TBrowseTreeView {
 public:
  // With these empty answers the tree's code can call its view without testing for null.
  void BeginUpdate() override {}
  void EndUpdate() override {}
  void ListChanged() override {}
  void Repaint() override {}
  int CalculateItemHeight() override { return 1; }
  int GetVisibleRowCount() override { return 0; }
  int GetMarginRows() const override { return 1; }
  bool IsUpdating() const override { return false; }
  void RestartToggleTimer() override {}
  void SubItemSelected(TQuivListItem*, int, bool) override {}
  void Collapsed() override {}
};

}  // namespace

TBrowseTree::TBrowseTree(TBrowseTreeView* view) : view_(view) {}

// A row listed by both a sub-library and "All" is met twice here: the first meeting lowers Holders
// from 2 to 1, the second deletes it. Rows waiting in droppedRows_ may still be listed in Items,
// so the walk skips them and they are released once, at the end.
TBrowseTree::~TBrowseTree() {
  for (const auto& entry : SubLibraries) {
    TLibrary* library = entry.object;
    for (const auto& row : library->Items) {
      if (!droppedRows_.contains(row.object)) ReleaseRow(row.object);
    }
    delete library;
  }
  for (TQuivListItem* row : std::as_const(droppedRows_)) ReleaseRow(row);
}

void TBrowseTree::ReleaseRow(TQuivListItem* row) {
  if (row->Holders > 1) {
    --row->Holders;
  } else {
    delete row;
  }
}

void TBrowseTree::SetView(TBrowseTreeView* view) { view_ = view; }

TBrowseTreeView& TBrowseTree::view() const {
  static NullView nullView;
  return view_ != nullptr ? *view_ : nullView;
}

// Decides what shares a row: by category alone, all albums of an artist do; otherwise "Abba" with
// "Gold" gets its own row under "AbbaGold".
QString TBrowseTree::RowKey(const QString& category, const QString& subCategory) const {
  if (ShowSubItems || Grouped) return category;
  // Made at its exact size: a row's key lives as long as the row, and the
  // sum of two texts would keep room to grow for every folder of a library.
  QString key(category.size() + subCategory.size(), Qt::Uninitialized);
  std::copy(category.cbegin(), category.cend(), key.begin());
  std::copy(subCategory.cbegin(), subCategory.cend(), key.begin() + category.size());
  return key;
}

// Does not look for the name first; callers do. Appending leaves the indexes of the others as they
// are.
TLibrary* TBrowseTree::AppendLibrary(const QString& name) {
  auto* library = new TLibrary(name);
  SubLibraries.AddObject(name, library);
  return library;
}

// ---------------------------------------------------------------------------
// Queries

void TBrowseTree::GetCategories(QStringList& list) const {
  // Adds to list without clearing it; a name comes once per row, so it can repeat when rows are
  // keyed by sub-category too.
  if (SubLibraries.IsEmpty()) return;
  for (const auto& entry : SubLibraries.Objects(0)->Items) list << entry.object->Name;
}

int TBrowseTree::LibraryCount() const {
  return CurrentLibrary != nullptr ? CurrentLibrary->Items.Count() : 0;
}

TSongPtr TBrowseTree::GetSong(const QString& fileName) const {
  // Held until the result is copied, since filing on the import's thread changes the same index.
  std::lock_guard lock(songIndexMutex_);
  if (!SongIndexCurrentLocked()) RebuildSongIndexLocked();
  const QByteArray utf8 = fileName.toUtf8();
  const auto it = songsByFileName_.constFind(SongFileNameKey(utf8));
  return it == songsByFileName_.cend() ? nullptr : it->first;
}

int TBrowseTree::GetVisibleSongCount() const {
  return SubLibraries.IsEmpty() ? 0 : SubLibraries.Objects(0)->SongCount;
}

int TBrowseTree::GetTotalSongCount() const {
  int total = 0;
  // Starts at 1 because "All" repeats the songs of the shown sub-libraries: 300 and 200 give 500,
  // not 1000.
  for (int i = 1; i < SubLibraries.Count(); ++i) total += SubLibraries.Objects(i)->SongCount;
  return total;
}

void TBrowseTree::Refresh() {
  view().Repaint();
  view().ListChanged();
}
