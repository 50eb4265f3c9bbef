// The browse tree made and let go, its view, and the queries answered from it.

#include "controls/TBrowseTree.h"

namespace {

// Stands in while no control shows the tree.
class NullView final : public TBrowseTreeView {
 public:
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

TBrowseTree::~TBrowseTree() {
  for (const auto& entry : SubLibraries) {
    TLibrary* library = entry.object;
    for (const auto& row : library->Items) {
      if (!droppedRows_.contains(row.object)) delete row.object;
    }
    delete library;
  }
  qDeleteAll(droppedRows_);
}

void TBrowseTree::SetView(TBrowseTreeView* view) { view_ = view; }

TBrowseTreeView& TBrowseTree::view() const {
  static NullView nullView;
  return view_ != nullptr ? *view_ : nullView;
}

QString TBrowseTree::RowKey(const QString& category, const QString& subCategory) const {
  return (ShowSubItems || Grouped) ? category : category + subCategory;
}

TLibrary* TBrowseTree::AppendLibrary(const QString& name) {
  auto* library = new TLibrary(name);
  SubLibraries.AddObject(name, library);
  return library;
}

// ---------------------------------------------------------------------------
// Queries

void TBrowseTree::GetCategories(QStringList& list) const {
  if (SubLibraries.IsEmpty()) return;
  for (const auto& entry : SubLibraries.Objects(0)->Items) list << entry.object->Name;
}

int TBrowseTree::LibraryCount() const {
  return CurrentLibrary != nullptr ? CurrentLibrary->Items.Count() : 0;
}

TSongPtr TBrowseTree::GetSong(const QString& fileName) const {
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
  for (int i = 1; i < SubLibraries.Count(); ++i) total += SubLibraries.Objects(i)->SongCount;
  return total;
}

void TBrowseTree::Refresh() {
  view().Repaint();
  view().ListChanged();
}
