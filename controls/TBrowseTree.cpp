#include "controls/TBrowseTree.h"

#include <QCollator>
#include <algorithm>

#include "core/DisplayNames.h"
#include "platform/log/Log.h"

namespace {

// Stands in while no control shows the tree.
class NullView final : public TBrowseTreeView {
 public:
  void BeginUpdate() override {}
  void EndUpdate() override {}
  void ListChanged() override {}
  void Repaint() override {}
  int CalculateItemHeight() override { return 1; }
  int GetVisibleRowCount() const override { return 0; }
  int GetMarginRows() const override { return 1; }
  bool IsUpdating() const override { return false; }
  void RestartToggleTimer() override {}
  void SubItemSelected(TQuivListItem*, int, bool) override {}
  void Collapsed() override {}
};

QString boolText(bool value) { return value ? QStringLiteral("True") : QStringLiteral("False"); }

// Clears a flag on every way out of a scope.
class FlagScope {
 public:
  explicit FlagScope(bool& flag) : flag_(flag) { flag_ = true; }
  ~FlagScope() { flag_ = false; }
  FlagScope(const FlagScope&) = delete;
  FlagScope& operator=(const FlagScope&) = delete;

 private:
  bool& flag_;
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
// Filing

int TBrowseTree::AddSubLibrary(const QString& name, int index) {
  const int found = SubLibraries.IndexOf(name);
  if (found >= 0) return found;
  if (index < 0 || index >= SubLibraries.Count()) {
    AppendLibrary(name);
    return SubLibraries.Count() - 1;
  }
  SubLibraries.Insert(index, name, new TLibrary(name));
  // The shown sub-library moved one place up the list.
  if (SelectedSubLibrary >= index) ++SelectedSubLibrary;
  return index;
}

TQuivListSubItem* TBrowseTree::AddSubCategory(const QString& category, const QString& subCategory,
                                              const QString& libraryName) {
  if (SubLibraries.IsEmpty() && libraryName != AllText) AppendLibrary(AllText);
  const int index = SubLibraries.IndexOf(libraryName);
  TLibrary* library = index >= 0 ? SubLibraries.Objects(index) : AppendLibrary(libraryName);
  ++library->SongCount;

  const QString rowKey = RowKey(category, subCategory);
  const QString foldedRowKey = FoldKey(rowKey);
  TQuivListItem* row = library->RowsByKey.value(foldedRowKey);

  if (ShowSubItems) {
    if (row == nullptr) {
      row = new TQuivListItem(category);
      if (Log::detailedEnabled())
        Log::detail(QStringLiteral("AddSubCategory(%1): 1 Adding item =<%2>").arg(libraryName, category));
      library->Items.AddObject(rowKey, row);
      library->RowsByKey.insert(foldedRowKey, row);
    }
    const QString foldedSubKey = FoldKey(subCategory);
    TQuivListSubItem* sub = row->SubItemsByKey.value(foldedSubKey);
    if (sub == nullptr) {
      sub = new TQuivListSubItem(subCategory);
      if (Log::detailedEnabled())
        Log::detail(
            QStringLiteral("AddSubCategory(%1): 1 Adding subItem =<%2>").arg(libraryName, subCategory));
      row->SubItems.AddObject(subCategory, sub);
      row->SubItemsByKey.insert(foldedSubKey, sub);
    }
    return sub;
  }

  library->BeginUpdate();
  if (row == nullptr) {
    row = new TQuivListItem(category);
    library->Items.AddObject(rowKey, row);
    library->RowsByKey.insert(foldedRowKey, row);
  }
  row->SubItems.BeginUpdate();
  // A row keeps one sub-item under its own key; a row filed while sub-items
  // were shown gets that one now instead of handing back nothing.
  TQuivListSubItem* sub = row->SubItemsByKey.value(foldedRowKey);
  if (sub == nullptr) {
    sub = new TQuivListSubItem(subCategory);
    row->SubItems.AddObject(rowKey, sub);
    row->SubItemsByKey.insert(foldedRowKey, sub);
  }
  row->SubItems.EndUpdate();
  library->EndUpdate();
  return sub;
}

void TBrowseTree::AddSong(const QString& category, const QString& subCategory, const TSongPtr& song,
                          bool sort) {
  if (!song) return;
  AllSongs.append(song);
  IndexSong(song);
  UpdateArtist = song->GetArtist();
  UpdateAlbum = song->GetAlbum();
  UpdateTitle = song->GetTitle();
  ++UpdateCount;

  const QString songCategory = song->GetCategory();
  int index = SubLibraries.IndexOf(songCategory);
  const QString displayCategory = FormatDisplayName(category);
  const QString displaySubCategory = FormatDisplayName(subCategory);
  if (index < 0) {
    if (SubLibraries.IsEmpty()) AppendLibrary(AllText);
    index = SubLibraries.IndexOf(songCategory);
    if (index < 0) {
      AppendLibrary(songCategory);
      index = SubLibraries.Count() - 1;
    }
  }
  TLibrary* library = SubLibraries.Objects(index);
  CollapseAll(library);
  // Sub-library 0 is "All" itself: a song filed there directly is not copied.
  if (library->Visible && index != 0) AddSongToAll(displayCategory, displaySubCategory, song);

  TQuivListSubItem* sub = AddSubCategory(displayCategory, displaySubCategory, songCategory);
  if (Grouped && !sub->Various && sub->Name != displaySubCategory) sub->Various = true;
  if (Log::detailedEnabled())
    Log::detail(QStringLiteral("AddSong(%1): Adding song=<%2>").arg(songCategory, song->GetFileName()));
  sub->Songs.append(song);
  if (sort) library->Sort(Grouped);
}

void TBrowseTree::AddSongToAll(const QString& category, const QString& subCategory, const TSongPtr& song) {
  if (!song) return;
  if (SubLibraries.IsEmpty()) AppendLibrary(AllText);
  CollapseAll(SubLibraries.Objects(0));
  TQuivListSubItem* sub = AddSubCategory(category, subCategory, AllText);
  if (Grouped && !sub->Various && sub->Name != subCategory) sub->Various = true;
  if (Log::detailedEnabled())
    Log::detail(QStringLiteral("AddSongToAll(%1): Adding song=<%2>").arg(AllText, song->GetFileName()));
  sub->Songs.append(song);
}

void TBrowseTree::DropRow(TLibrary* library, TQuivListItem* row, const QString& foldedKey, bool deferred) {
  library->RowsByKey.remove(foldedKey);
  if (deferred) {
    droppedRows_.insert(row);
    return;
  }
  const int index = library->Items.IndexOfObject(row);
  library->Items.Delete(index);
  delete row;
  if (library->SelectedRow > index) --library->SelectedRow;
  if (library->SelectedRow >= library->Items.Count()) library->SelectedRow = library->Items.Count() - 1;
}

void TBrowseTree::CompactRows(TLibrary* library) {
  if (droppedRows_.isEmpty()) return;
  TStringListEx<TQuivListItem*> kept;
  kept.Reserve(library->Items.Count());
  int selected = library->SelectedRow;
  for (int i = 0; i < library->Items.Count(); ++i) {
    TQuivListItem* row = library->Items.Objects(i);
    if (droppedRows_.contains(row)) {
      if (i < library->SelectedRow) --selected;
      continue;
    }
    kept.AddObject(library->Items.Strings(i), row);
  }
  library->Items = std::move(kept);
  library->SelectedRow = std::min(selected, library->Items.Count() - 1);
  qDeleteAll(droppedRows_);
  droppedRows_.clear();
}

bool TBrowseTree::RemoveFiled(TLibrary* library, const QString& rowKey, const QString& subKey,
                              const TSongPtr& song, bool deferCompaction) {
  const QString foldedRowKey = FoldKey(rowKey);
  TQuivListItem* row = library->RowsByKey.value(foldedRowKey);
  if (row == nullptr) return false;
  const QString foldedSubKey = FoldKey(subKey);
  TQuivListSubItem* sub = row->SubItemsByKey.value(foldedSubKey);
  if (sub == nullptr || !sub->Songs.removeOne(song)) return false;
  --library->SongCount;
  if (sub->Songs.isEmpty()) {
    row->SubItemsByKey.remove(foldedSubKey);
    row->SubItems.Delete(row->SubItems.IndexOfObject(sub));
    delete sub;
    if (row->SubItems.IsEmpty()) DropRow(library, row, foldedRowKey, deferCompaction);
  }
  return true;
}

bool TBrowseTree::RemoveSong(const QString& category, const QString& subCategory, const TSongPtr& song,
                             bool freeSong) {
  if (!song) return false;
  const int index = SubLibraries.IndexOf(song->GetCategory());
  if (index < 0) {
    Log::error(QStringLiteral("RemoveSong: No sub-library <%1> for song=<%2>")
                   .arg(song->GetCategory(), song->GetFileName()));
    return false;
  }
  TLibrary* library = SubLibraries.Objects(index);
  const QString displayCategory = FormatDisplayName(category);
  const QString displaySubCategory = FormatDisplayName(subCategory);
  const QString rowKey = RowKey(displayCategory, displaySubCategory);
  const QString subKey = ShowSubItems ? displaySubCategory : rowKey;

  // The song must be where the categories say before anything lets it go, so
  // that it never stays filed while the library no longer holds it.
  TQuivListItem* row = library->RowsByKey.value(FoldKey(rowKey));
  TQuivListSubItem* sub = row != nullptr ? row->SubItemsByKey.value(FoldKey(subKey)) : nullptr;
  if (sub == nullptr || !sub->Songs.contains(song)) {
    Log::error(QStringLiteral("RemoveSong: Song=<%1> is not filed under <%2>/<%3>")
                   .arg(song->GetFileName(), displayCategory, displaySubCategory));
    return false;
  }

  view().SubItemSelected(nullptr, 0, Grouped);
  CollapseAll(library);
  if (library->Visible && index != 0) RemoveSongFromAll(displayCategory, displaySubCategory, song);

  const bool wasOwned = AllSongs.removeOne(song);
  if (wasOwned) UnindexSong(song);
  CheckSongIndexCount();
  if (wasOwned && freeSong) {
    if (Log::detailedEnabled())
      Log::detail(ShowSubItems
                      ? QStringLiteral("RemoveSong: Freeing(%1) song=<%2>").arg(Tag).arg(song->GetFileName())
                      : QStringLiteral("RemoveSong: Freeing 4 song=<%1>").arg(song->GetFileName()));
  }
  RemoveFiled(library, rowKey, subKey, song, false);
  return true;
}

bool TBrowseTree::RemoveSongFromAll(const QString& category, const QString& subCategory,
                                    const TSongPtr& song) {
  if (SubLibraries.IsEmpty()) return false;
  TLibrary* all = SubLibraries.Objects(0);
  CollapseAll(all);
  const QString rowKey = RowKey(category, subCategory);
  return RemoveFiled(all, rowKey, ShowSubItems ? subCategory : rowKey, song, false);
}

void TBrowseTree::RemoveFromAllSongs(const QSet<TSong*>& songs) {
  if (songs.isEmpty()) return;
  AllSongs.removeIf([&](const TSongPtr& song) {
    if (!songs.contains(song.get())) return false;
    UnindexSong(song);
    return true;
  });
  CheckSongIndexCount();
}

// AllSongs changed from outside since the index was made: it is made again.
void TBrowseTree::CheckSongIndexCount() {
  std::lock_guard lock(songIndexMutex_);
  if (songIndexValid_ && songIndexCount_ != AllSongs.size()) InvalidateSongIndexLocked();
}

// A stale index holds no song: the library's letting go of a song is final.
void TBrowseTree::InvalidateSongIndexLocked() const {
  songIndexValid_ = false;
  songsByFileName_.clear();
}

bool TBrowseTree::SongIndexCurrentLocked() const {
  return songIndexValid_ && songIndexRenames_ == TSong::FileNameChanges() &&
         songIndexCount_ == AllSongs.size();
}

void TBrowseTree::RebuildSongIndexLocked() const {
  songsByFileName_.clear();
  songsByFileName_.reserve(AllSongs.size());
  songIndexRenames_ = TSong::FileNameChanges();
  for (const TSongPtr& song : AllSongs) {
    SongsOfFileName& entry = songsByFileName_[song->GetFileName()];
    if (entry.count++ == 0) entry.first = song;
  }
  songIndexCount_ = AllSongs.size();
  songIndexValid_ = true;
}

// Called right after the song was appended to AllSongs.
void TBrowseTree::IndexSong(const TSongPtr& song) {
  std::lock_guard lock(songIndexMutex_);
  if (!songIndexValid_ || songIndexRenames_ != TSong::FileNameChanges() ||
      songIndexCount_ + 1 != AllSongs.size()) {
    InvalidateSongIndexLocked();  // rebuilt by the next look-up
    return;
  }
  SongsOfFileName& entry = songsByFileName_[song->GetFileName()];
  if (entry.count++ == 0) entry.first = song;
  ++songIndexCount_;
}

// Called right after the song was taken out of AllSongs.
void TBrowseTree::UnindexSong(const TSongPtr& song) {
  std::lock_guard lock(songIndexMutex_);
  if (!songIndexValid_ || songIndexRenames_ != TSong::FileNameChanges()) {
    InvalidateSongIndexLocked();
    return;
  }
  const auto it = songsByFileName_.find(song->GetFileName());
  // Another song of the same name takes the first place: rare, so the index
  // is simply rebuilt when next asked.
  if (it == songsByFileName_.end() || it->count > 1 || it->first != song) {
    InvalidateSongIndexLocked();
    return;
  }
  songsByFileName_.erase(it);
  --songIndexCount_;
}

// ---------------------------------------------------------------------------
// Sub-libraries

void TBrowseTree::ShowSubLibrary(int index, bool show) {
  view().BeginUpdate();
  if (index >= 0 && index < SubLibraries.Count()) {
    TLibrary* library = SubLibraries.Objects(index);
    if (library->Visible == show) {
      view().EndUpdate();
      return;
    }
    if (!show) CollapseAll(library);
    if (index != 0) {
      // "All" changes (and is re-sorted when showing): its sub rows go first,
      // also when the sub-library has no song to copy.
      CollapseAll(SubLibraries.Objects(0));
      for (const auto& rowEntry : library->Items) {
        const TQuivListItem* row = rowEntry.object;
        for (const auto& subEntry : row->SubItems) {
          const TQuivListSubItem* sub = subEntry.object;
          for (int k = 0; k < sub->Songs.size(); ++k) {
            const TSongPtr& song = sub->Songs.at(k);
            if (!show) {
              // Many rows of "All" may empty at once: they are dropped in one pass
              // below. A various sub-item was copied under the songs' positions.
              TLibrary* all = SubLibraries.Objects(0);
              const QString copyName = (Grouped && sub->Various) ? QString::number(k) : sub->Name;
              const QString rowKey = RowKey(row->Name, copyName);
              if (!RemoveFiled(all, rowKey, ShowSubItems ? copyName : rowKey, song, true) &&
                  copyName != sub->Name) {
                const QString plainKey = RowKey(row->Name, sub->Name);
                RemoveFiled(all, plainKey, ShowSubItems ? sub->Name : plainKey, song, true);
              }
            } else if (Grouped && sub->Various) {
              AddSongToAll(row->Name, QString::number(k), song);
            } else {
              AddSongToAll(row->Name, sub->Name, song);
            }
          }
        }
      }
      if (!show) CompactRows(SubLibraries.Objects(0));
    }
    library->Visible = show;

    if (!show && index == SelectedSubLibrary) {
      const int next = GetNextVisibleLibrary();
      if (next < 0) {
        SelectedSubLibrary = -1;
        CurrentLibrary = nullptr;
        view().SubItemSelected(nullptr, 0, Grouped);
        view().EndUpdate();
        return;
      }
      SetSubLibrary(next);
    }
    if (show && index != 0) SubLibraries.Objects(0)->Sort(Grouped);
    if (SelectedSubLibrary == -1 && show) SelectedSubLibrary = index;
    if (CurrentLibrary == nullptr && SelectedSubLibrary >= 0) {
      CurrentLibrary = SubLibraries.Objects(SelectedSubLibrary);
    }
    if (CurrentLibrary != nullptr && CurrentLibrary->Items.IsEmpty())
      view().SubItemSelected(nullptr, 0, Grouped);
    view().ListChanged();
  }
  SetSelection(0, 0);
  view().EndUpdate();
}

void TBrowseTree::SetSubLibrary(int index) {
  if (index == SelectedSubLibrary || SubLibraries.IsEmpty() || index < 0 || index >= SubLibraries.Count())
    return;
  SelectedSubLibrary = index;
  CurrentLibrary = SubLibraries.Objects(index);
  view().ListChanged();
  view().Repaint();
}

int TBrowseTree::GetNextVisibleLibrary() const {
  for (int i = SelectedSubLibrary + 1; i < SubLibraries.Count(); ++i) {
    if (SubLibraries.Objects(i)->Visible) return i;
  }
  for (int i = 0; i < SelectedSubLibrary && i < SubLibraries.Count(); ++i) {
    if (SubLibraries.Objects(i)->Visible) return i;
  }
  return -1;
}

int TBrowseTree::GetPrevVisibleLibrary() const {
  for (int i = std::min(SelectedSubLibrary, SubLibraries.Count()) - 1; i >= 0; --i) {
    if (SubLibraries.Objects(i)->Visible) return i;
  }
  for (int i = SubLibraries.Count() - 1; i > SelectedSubLibrary; --i) {
    if (SubLibraries.Objects(i)->Visible) return i;
  }
  return -1;
}

void TBrowseTree::ClearSubLibrary(int index) {
  Log::message(QStringLiteral("ClearSubLibrary: totalSongs=%1, index=%2").arg(AllSongs.size()).arg(index));
  if (index > 0 && index < SubLibraries.Count()) {
    ShowSubLibrary(index, false);
    TLibrary* library = SubLibraries.Objects(index);
    CollapseAll(library);
    QSet<TSong*> released;
    for (const auto& rowEntry : library->Items) {
      TQuivListItem* row = rowEntry.object;
      for (const auto& subEntry : row->SubItems) {
        for (const TSongPtr& song : subEntry.object->Songs) {
          released.insert(song.get());
          --library->SongCount;
        }
      }
      delete row;
    }
    for (const TSongPtr& song : Log::detailedEnabled() ? AllSongs : QList<TSongPtr>()) {
      if (released.contains(song.get())) {
        Log::detail(
            QStringLiteral("ClearSubLibrary: Freeing(%1) song=<%2>").arg(Tag).arg(song->GetFileName()));
      }
    }
    RemoveFromAllSongs(released);
    library->Items.Clear();
    library->RowsByKey.clear();
    library->SelectedRow = -1;
    library->ExpandedRow = -1;
    library->ScrollPosition = 0;
    // The rows just deleted may be what the song list shows: it empties.
    if (library == CurrentLibrary) view().SubItemSelected(nullptr, 0, Grouped);
    Log::message(QStringLiteral("ClearSubLibrary(Exit) Tag=<%1>, libray=<%2>, count=<%3>")
                     .arg(Tag)
                     .arg(index)
                     .arg(library->SongCount));
    if (library->SongCount > 0) Log::error(QStringLiteral("ClearSubLibrary: ERROR not all songs cleared"));
  }
  Log::message(QStringLiteral("ClearSubLibrary: Done - totalSongs=%1").arg(AllSongs.size()));
  view().Repaint();
}

void TBrowseTree::RemoveSubLibrary(int index, bool freeSongs) {
  Log::message(QStringLiteral("RemoveSubLibrary: totalSongs=%1, index=%2").arg(AllSongs.size()).arg(index));
  ShowSubLibrary(index, false);
  if (index >= 0 && index < SubLibraries.Count()) {
    TLibrary* library = SubLibraries.Objects(index);
    CollapseAll(library);
    QSet<TSong*> released;
    for (int r = library->Items.Count() - 1; r >= 0; --r) {
      TQuivListItem* row = library->Items.Objects(r);
      if (row->IsSubRow) continue;
      if (index == 0) Log::detail(QStringLiteral("Removing ALL"));
      for (const auto& subEntry : row->SubItems) {
        for (const TSongPtr& song : subEntry.object->Songs) {
          // A song of "All" stays in the library while its own sub-library holds it.
          const int own = SubLibraries.IndexOf(song->GetCategory());
          if (index != 0 || own <= 0) released.insert(song.get());
          --library->SongCount;
        }
      }
      library->RowsByKey.remove(FoldKey(library->Items.Strings(r)));
      library->Items.Delete(r);
      delete row;
    }
    if (freeSongs && Log::detailedEnabled()) {
      for (const TSongPtr& song : AllSongs) {
        if (released.contains(song.get())) {
          Log::detail(
              QStringLiteral("RemoveSubLibrary: Freeing(%1) song=<%2>").arg(Tag).arg(song->GetFileName()));
        }
      }
    }
    RemoveFromAllSongs(released);
    Log::message(QStringLiteral("RemoveSubLibrary(Exit) Tag=<%1>, libray=<%2>, count=<%3>")
                     .arg(Tag)
                     .arg(index)
                     .arg(library->SongCount));
    if (!library->Items.IsEmpty()) {
      Log::error(QStringLiteral("RemoveSubLibrary: ERROR not all songs removed"));
      for (const auto& entry : library->Items)
        Log::error(QStringLiteral("NOT REMOVED: %1").arg(entry.object->Name));
      for (const auto& entry : library->Items) delete entry.object;
    }
    SubLibraries.Delete(index);
    delete library;
    // Keep the shown sub-library and its index pointing at real entries.
    if (index == SelectedSubLibrary) {
      SelectedSubLibrary = -1;
      CurrentLibrary = nullptr;
      view().SubItemSelected(nullptr, 0, Grouped);
    } else if (index < SelectedSubLibrary) {
      --SelectedSubLibrary;
    }
  }
  Log::message(QStringLiteral("RemoveSubLibrary: Done - totalSongs=%1").arg(AllSongs.size()));
}

void TBrowseTree::Clear(bool freeSongs) {
  Log::message(QStringLiteral("Clear(%1), Tag=<%2>").arg(boolText(freeSongs)).arg(Tag));
  view().BeginUpdate();
  for (const auto& entry : SubLibraries) CollapseAll(entry.object);
  for (int i = SubLibraries.Count() - 1; i >= 0; --i) RemoveSubLibrary(i, freeSongs);
  SubLibraries.Clear();
  CurrentLibrary = nullptr;
  SelectedSubLibrary = -1;
  view().EndUpdate();
}

void TBrowseTree::SortLibrary() {
  if (SubLibraries.IsEmpty()) return;
  for (const auto& entry : SubLibraries) {
    TLibrary* library = entry.object;
    CollapseAll(library);
    library->ScrollPosition = 0;
    library->ExpandedRow = -1;
    library->Sort(Grouped);
  }
  SelectedSubLibrary = -1;
  SelectedSubLibrary = GetNextVisibleLibrary();
  if (SelectedSubLibrary < 0) {
    CurrentLibrary = nullptr;
  } else {
    CurrentLibrary = SubLibraries.Objects(SelectedSubLibrary);
    view().ListChanged();
  }
  view().Repaint();
}

TLibrary* TBrowseTree::GetLibrary(int index) {
  if (index < 0 || index >= SubLibraries.Count()) return nullptr;
  TLibrary* library = SubLibraries.Objects(index);
  CollapseAll(library);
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
  const auto it = songsByFileName_.constFind(fileName);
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

// ---------------------------------------------------------------------------
// Expansion and selection

namespace {

// The sub rows that expanding the row at expanded inserted below it. Counted
// rather than taken from the row's sub-items, so that a sub-item filed into the
// row meanwhile cannot make a collapse remove a real row or miss a sub row.
int subRowCount(const TLibrary* library, int expanded) {
  int count = 0;
  while (expanded + count + 1 < library->Items.Count() &&
         library->Items.Objects(expanded + count + 1)->IsSubRow)
    ++count;
  return count;
}

void deleteSubRows(TLibrary* library, int expanded, int count) {
  for (int at = expanded + count; at > expanded; --at) {
    delete library->Items.Objects(at);
    library->Items.Delete(at);
  }
}

}  // namespace

void TBrowseTree::CollapseExpandedRow(TLibrary* library) {
  const int expanded = library->ExpandedRow;
  library->BeginUpdate();
  Log::message(QStringLiteral("Toggle: Collapsing expanded index=%1").arg(expanded));
  deleteSubRows(library, expanded, subRowCount(library, expanded));
  library->EndUpdate();
  library->ExpandedRow = -1;
}

void TBrowseTree::ExpandSelectedRow(TLibrary* library, bool byKey) {
  CollapseAll(library);
  library->ExpandedRow = library->SelectedRow;
  TQuivListItem* row = library->Items.Objects(library->ExpandedRow);
  library->BeginUpdate();
  const QCollator collator = MakeRowCollator(Qt::CaseInsensitive);
  row->SubItems.CustomSort([&](const TStringListEx<TQuivListSubItem*>& subs, int a, int b) {
    return CompareLocaleStr(collator, subs.Strings(a), subs.Strings(b));
  });
  for (int i = 0; i < row->SubItems.Count(); ++i) {
    TQuivListSubItem* sub = row->SubItems.Objects(i);
    auto* subRow = new TQuivListItem(sub->Name, true);
    subRow->SubItems.AddObject(sub->Name, sub);
    if (Log::detailedEnabled()) Log::detail(QStringLiteral("Toggle: Adding subItem =<%1>").arg(sub->Name));
    library->Items.Insert(library->ExpandedRow + 1 + i, sub->Name, subRow);
  }
  library->EndUpdate();

  if (ShowAllSongsOnHeaderClick) {
    view().Repaint();
    view().SubItemSelected(row, -1, Grouped);
    return;
  }
  if (library->ExpandedRow == library->Items.Count() - 1 || row->SubItems.IsEmpty()) {
    view().Repaint();
  } else {
    MoveDown(byKey);
  }
}

void TBrowseTree::Toggle(bool byKey, bool fromTimer) {
  if (Toggling) return;
  FlagScope guard(Toggling);
  TLibrary* library = CurrentLibrary;
  if (view().IsUpdating() || library == nullptr) return;
  if (library->SelectedRow < 0 || library->SelectedRow >= library->Items.Count()) return;
  TQuivListItem* row = library->Items.Objects(library->SelectedRow);
  if (row == nullptr) return;

  if (!ShowSubItems) {
    library->ExpandedRow = library->SelectedRow;
    view().Repaint();
    view().SubItemSelected(row, 0, Grouped);
    return;
  }
  if (row->IsSubRow) {
    if (fromTimer && !AutoSelectSubItems) return;
    view().Repaint();
    view().SubItemSelected(row, 0, Grouped);
    return;
  }
  if (library->SelectedRow == library->ExpandedRow) {
    if (ShowAllSongsOnHeaderClick && fromTimer) {
      view().Repaint();
      view().SubItemSelected(row, -1, Grouped);
      return;
    }
    CollapseExpandedRow(library);
    view().Repaint();
    view().Collapsed();
    return;
  }
  ExpandSelectedRow(library, byKey);
}

void TBrowseTree::CollapseAll(TLibrary* library) {
  if (library == nullptr || library->ExpandedRow < 0) return;
  const int expanded = library->ExpandedRow;
  const int count = expanded < library->Items.Count() ? subRowCount(library, expanded) : 0;
  // Sub rows left from before ShowSubItems was switched off go as well.
  if ((ShowSubItems || count > 0) && expanded < library->Items.Count()) {
    library->BeginUpdate();
    Log::message(QStringLiteral("CollapseAll: ExpandedIndex=%1").arg(expanded));
    // A selection below the sub rows keeps its row; one on a sub row moves onto
    // the row they belong to.
    if (library->SelectedRow > expanded + count) {
      library->SelectedRow -= count;
    } else if (library->SelectedRow > expanded) {
      library->SelectedRow = expanded;
    }
    deleteSubRows(library, expanded, count);
    library->EndUpdate();
    const int height = std::max(1, view().CalculateItemHeight());
    const int top = library->ScrollPosition / height;
    if (expanded < top) {
      library->ScrollPosition =
          std::max(0, library->ScrollPosition - std::min(top - expanded, count) * height);
    }
  }
  library->ExpandedRow = -1;
  view().Repaint();
}

void TBrowseTree::ScrollToSelection(TLibrary* library, bool expandedAtTop) {
  const int height = std::max(1, view().CalculateItemHeight());
  const int visible = view().GetVisibleRowCount();
  if (library->SelectedRow < visible) {
    library->ScrollPosition = 0;
  } else if (expandedAtTop && library->ExpandedRow >= 0) {
    library->ScrollPosition = library->ExpandedRow * height;
  } else {
    library->ScrollPosition = (library->SelectedRow - visible + view().GetMarginRows()) * height;
  }
}

void TBrowseTree::SetSelection(int row, int subIndex) {
  if (row == -1 && subIndex == -1) {
    Toggle(false, false);
    return;
  }
  TLibrary* library = CurrentLibrary;
  if (library == nullptr) return;
  CollapseAll(library);
  if (row < 0 || row >= library->Items.Count()) return;
  library->SelectedRow = row;
  if (ShowSubItems) {
    Toggle(false, false);
    if (subIndex != -1) {
      const int subCount = library->Items.Objects(row)->SubItems.Count();
      if (subIndex < subCount) {
        library->SelectedRow = row + subIndex + 1;
      } else if (subCount > 0) {
        library->SelectedRow = row + 1;
      }
    }
  }
  ScrollToSelection(library, true);
  Toggle(false, false);
}

void TBrowseTree::SetSelection(const QString& rowName, const QString& subItemName) {
  TLibrary* library = CurrentLibrary;
  if (library == nullptr) return;
  CollapseAll(library);
  const QString displayRow = FormatDisplayName(rowName);
  const QString displaySub = FormatDisplayName(subItemName);
  TQuivListItem* row = library->RowsByKey.value(FoldKey(displayRow));
  if (row == nullptr) return;
  const int rowIndex = library->Items.IndexOfObject(row);
  library->SelectedRow = rowIndex;
  if (ShowSubItems) {
    Toggle(false, false);
    const int position = row->SubItems.IndexOf(displaySub);
    if (position >= 0) library->SelectedRow = rowIndex + position + 1;
  }
  ScrollToSelection(library, true);
  Toggle(false, false);
}

void TBrowseTree::SelectSong(const TSongPtr& song) {
  TLibrary* library = CurrentLibrary;
  if (library == nullptr || !song) return;
  CollapseAll(library);
  const QString fileName = song->GetFileName();
  // Find the row and sub-item that hold the song before anything expands.
  int rowIndex = -1;
  TQuivListSubItem* holder = nullptr;
  for (int r = 0; r < library->Items.Count() && holder == nullptr; ++r) {
    for (const auto& subEntry : library->Items.Objects(r)->SubItems) {
      const auto& songs = subEntry.object->Songs;
      if (std::any_of(songs.begin(), songs.end(),
                      [&](const TSongPtr& s) { return s->GetFileName() == fileName; })) {
        rowIndex = r;
        holder = subEntry.object;
        break;
      }
    }
  }
  if (holder == nullptr) return;

  library->SelectedRow = rowIndex;
  if (ShowSubItems) {
    Toggle(false, false);  // expands the row, sorting its sub-items
    const int position = library->Items.Objects(rowIndex)->SubItems.IndexOfObject(holder);
    if (library->ExpandedRow == rowIndex && position >= 0) library->SelectedRow = rowIndex + position + 1;
  }
  const int height = std::max(1, view().CalculateItemHeight());
  library->ScrollPosition =
      library->SelectedRow < view().GetVisibleRowCount() ? 0 : library->SelectedRow * height;
  Toggle(false, false);
}

void TBrowseTree::MoveUp(bool byKey) {
  TLibrary* library = CurrentLibrary;
  if (library == nullptr || library->SelectedRow < 1) return;
  const int height = std::max(1, view().CalculateItemHeight());
  const int margin = view().GetMarginRows();
  const int relative = library->SelectedRow - library->ScrollPosition / height;
  if (relative <= margin && library->SelectedRow > margin) library->ScrollPosition -= height;
  --library->SelectedRow;
  AfterSelectionMoved(library, byKey);
}

void TBrowseTree::MoveDown(bool byKey) {
  TLibrary* library = CurrentLibrary;
  if (library == nullptr || library->SelectedRow >= library->Items.Count() - 1) return;
  const int height = std::max(1, view().CalculateItemHeight());
  const int visible = view().GetVisibleRowCount();
  const int count = library->Items.Count();
  const int top = library->ScrollPosition / height;
  const int relative = library->SelectedRow - top;
  if (!(relative < visible - view().GetMarginRows() || count - top < visible))
    library->ScrollPosition += height;
  ++library->SelectedRow;
  AfterSelectionMoved(library, byKey);
}

// A tap-like move chooses the row at once; a key move waits for the toggle timer
// on sub rows, and on a header opens it when it is the expanded one.
void TBrowseTree::AfterSelectionMoved(TLibrary* library, bool byKey) {
  if (!byKey) {
    Toggle(false, false);
    return;
  }
  const TQuivListItem* row = library->Items.Objects(library->SelectedRow);
  if (row->IsSubRow || !ShowSubItems) {
    view().RestartToggleTimer();
  } else if (ShowAllSongsOnHeaderClick && library->SelectedRow == library->ExpandedRow) {
    Toggle(true, true);
  }
  view().Repaint();
}
