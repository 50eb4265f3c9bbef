/*
 * Passes the library's edits and queries on to a browse tree, mostly as plain forwards. Made from
 * a control, it also drives that control's view and cover switch; made from a bare tree, both
 * pointers stay null and those steps are skipped. The export list is the one result put together
 * here, by walking the tree's rows.
 */
#include "library/BrowseTreeTarget.h"

#include <QThread>

#include "controls/TBrowseTree.h"
#include "controls/TBrowseTreeView.h"
#include "controls/TQuivListControl.h"

BrowseTreeTarget::BrowseTreeTarget(TBrowseTree& tree) : tree_(tree) {}

BrowseTreeTarget::BrowseTreeTarget(TQuivListControl& control)
    : tree_(control.Tree()), view_(&control), control_(&control) {}

void BrowseTreeTarget::PrepareLayout(bool showSubItems, bool showCovers, bool grouped) {
  // Both flags are set before this returns, whichever thread calls; the cover switch may follow
  // later, when the control's thread gets to it.
  tree_.ShowSubItems = showSubItems;
  tree_.Grouped = grouped;
  if (!control_) return;
  // The import prepares the layout on its own thread; the control's switch
  // repaints, which only the GUI thread may do. Queued to the control, the
  // call is dropped should the control be gone by then.
  if (QThread::currentThread() != control_->thread()) {
    // The lambda carries copies of the control pointer and the flag, not this target, so it does
    // not depend on the target still existing when it runs.
    QMetaObject::invokeMethod(
        control_, [control = control_, showCovers] { control->SetShowCovers(showCovers); },
        Qt::QueuedConnection);
  } else {
    control_->SetShowCovers(showCovers);
  }
}

int BrowseTreeTarget::AddSubLibrary(const QString& name, int index) {
  return tree_.AddSubLibrary(name, index);
}

void BrowseTreeTarget::AddSong(const QString& category, const QString& subCategory, const TSongPtr& song,
                               bool sort) {
  tree_.AddSong(category, subCategory, song, sort);
}

void BrowseTreeTarget::ExpectSongs(qsizetype songs) { tree_.ExpectSongs(songs); }

void BrowseTreeTarget::BeginFiling(int songs) { tree_.BeginFiling(songs); }

void BrowseTreeTarget::EndFiling() { tree_.EndFiling(); }

void BrowseTreeTarget::FileSongs(const QString& category, const QString& subCategory,
                                 std::span<TSongPtr> songs) {
  tree_.FileSongs(category, subCategory, songs);
}

// The category names are ignored: the tree is given the song alone.
bool BrowseTreeTarget::RemoveSong(const QString&, const QString&, const TSongPtr& song, bool freeSong) {
  return tree_.RemoveSong(song, freeSong);
}

bool BrowseTreeTarget::HoldsSong(const TSongPtr& song) const { return tree_.HoldsSong(song); }

TSongPtr BrowseTreeTarget::GetSong(const QString& fileName) const { return tree_.GetSong(fileName); }

// The list is copied, so later changes to the tree leave the caller's vector as it was.
std::vector<TSongPtr> BrowseTreeTarget::GetAllSongs() const {
  const QList<TSongPtr>& all = tree_.GetAllSongs();
  return {all.begin(), all.end()};
}

void BrowseTreeTarget::BeginUpdate() {
  if (view_) view_->BeginUpdate();
}

void BrowseTreeTarget::EndUpdate() {
  if (view_) view_->EndUpdate();
}

void BrowseTreeTarget::SortLibrary() { tree_.SortLibrary(); }

void BrowseTreeTarget::ShowSubLibrary(int index, bool show) { tree_.ShowSubLibrary(index, show); }

void BrowseTreeTarget::SelectFirstRow() { tree_.SetSelection(0, 0); }

int BrowseTreeTarget::SubLibraryCount() const { return tree_.GetLibraries().Count(); }

// The plain pointers own nothing: they hold only while the songs themselves live. With three
// sub-libraries, indexes 1 and 2 are walked, and a song filed under both is listed twice. The
// reserved size is just a starting capacity.
std::vector<const TSong*> BrowseTreeTarget::SongsForExport() const {
  std::vector<const TSong*> songs;
  songs.reserve(tree_.GetAllSongs().size());
  const auto& libraries = tree_.GetLibraries();
  // "All" holds copies of the others' songs and is never written.
  for (int i = 1; i < libraries.Count(); ++i) {
    for (const auto& rowEntry : libraries.Objects(i)->Items) {
      const TQuivListItem* row = rowEntry.object;
      // Sub rows of an expanded row point at sub-items their row already lists.
      if (row->IsSubRow) continue;
      for (const auto& subEntry : row->SubItems) {
        for (const TSongPtr& song : subEntry.object->Songs) songs.push_back(song.get());
      }
    }
  }
  return songs;
}
