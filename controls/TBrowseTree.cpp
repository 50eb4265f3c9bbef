#include "controls/TBrowseTree.h"

#include <QCollator>
#include <algorithm>
#include <optional>

#include "core/DisplayNames.h"
#include "platform/log/Log.h"
#include "platform/memory/MapInPages.h"
#include "platform/memory/ReturnUnusedMemory.h"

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

  QString rowKey = RowKey(category, subCategory);
  // The row of a song in "All" and the one in its own sub-library share one key text.
  if (rowKey == lastRowKey_) {
    rowKey = lastRowKey_;
  } else {
    lastRowKey_ = rowKey;
  }
  TQuivListItem* row = library->RowsByKey.value(FoldedKey(rowKey));
  const auto newRow = [&] {
    WillAllocate(kRowBytes);
    auto* made = new TQuivListItem(category);
    library->Items.AddObject(rowKey, made);
    library->RowsByKey.insert(FoldedKey(rowKey), made);
    return made;
  };

  if (ShowSubItems) {
    if (row == nullptr) {
      if (Log::detailedEnabled())
        Log::detail(QStringLiteral("AddSubCategory(%1): 1 Adding item =<%2>").arg(libraryName, category));
      row = newRow();
    }
    TQuivListSubItem* sub = row->FindSubItem(subCategory);
    if (sub == nullptr) {
      WillAllocate(kSubItemBytes);
      sub = new TQuivListSubItem(subCategory);
      if (Log::detailedEnabled())
        Log::detail(
            QStringLiteral("AddSubCategory(%1): 1 Adding subItem =<%2>").arg(libraryName, subCategory));
      row->AddSubItem(subCategory, sub);
    }
    return sub;
  }

  library->BeginUpdate();
  if (row == nullptr) row = newRow();
  row->SubItems.BeginUpdate();
  // A row keeps one sub-item under its own key; a row filed while sub-items
  // were shown gets that one now instead of handing back nothing.
  TQuivListSubItem* sub = row->FindSubItem(rowKey);
  if (sub == nullptr) {
    WillAllocate(kSubItemBytes);
    sub = new TQuivListSubItem(subCategory);
    row->AddSubItem(rowKey, sub);
  }
  row->SubItems.EndUpdate();
  library->EndUpdate();
  return sub;
}

void TBrowseTree::AddSong(const QString& category, const QString& subCategory, const TSongPtr& song,
                          bool sort) {
  if (!song) return;
  const auto [filing, made] = filings_.Insert(song.get());
  if (!made) {
    Log::error(QStringLiteral("AddSong: Song=<%1> is in the library already").arg(song->GetFileName()));
    return;
  }
  filing->slot = AllSongs.size();
  AllSongs.append(song);
  IndexSong(song);
  if (filing_) {
    lastFiled_ = song;  // its texts are made once, at the end of the bracket
  } else {
    UpdateArtist = song->GetArtist();
    UpdateAlbum = song->GetAlbum();
    UpdateTitle = song->GetTitle();
  }
  ++UpdateCount;

  const QString songCategory = song->GetCategory();
  // Inside the filing bracket, a song filed as the one before goes where it went.
  const bool again = filing_ && lastFiling_.sub && songCategory == lastFiling_.songCategory &&
                     category == lastFiling_.category && subCategory == lastFiling_.subCategory;
  int index = again ? lastFiling_.index : SubLibraries.IndexOf(songCategory);
  QString formattedCategory, formattedSubCategory;
  if (!again) {
    formattedCategory = FormatDisplayName(category);
    formattedSubCategory = FormatDisplayName(subCategory);
  }
  const QString& displayCategory = again ? lastFiling_.displayCategory : formattedCategory;
  const QString& displaySubCategory = again ? lastFiling_.displaySubCategory : formattedSubCategory;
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
  const bool copyToAll = library->Visible && index != 0;
  if (copyToAll) AddSongToAll(displayCategory, displaySubCategory, song);

  TQuivListSubItem* sub = nullptr;
  if (again) {
    // The row and sub-item AddSubCategory would find again.
    ++library->SongCount;
    sub = lastFiling_.sub;
  } else {
    sub = AddSubCategory(displayCategory, displaySubCategory, songCategory);
    if (filing_) {
      lastFiling_ = {songCategory,         category, subCategory, index, formattedCategory,
                     formattedSubCategory, sub};
    }
  }
  if (Grouped && !sub->Various && sub->Name != displaySubCategory) sub->Various = true;
  if (Log::detailedEnabled())
    Log::detail(QStringLiteral("AddSong(%1): Adding song=<%2>").arg(songCategory, song->GetFileName()));
  sub->Songs.append(song);
  // Still this song's: a copy into "All" only sets the entry's inAll.
  filing->library = library;
  filing->own = sub;
  if (sort) library->Sort(Grouped);
}

void TBrowseTree::BeginFiling(int songs) {
  filing_ = true;
  ForgetLastFiling();
  if (songs > 0) {
    AllSongs.reserve(AllSongs.size() + songs);
    MapInPages(AllSongs.data() + AllSongs.size(), size_t(songs) * sizeof(TSongPtr));
    filings_.Reserve(filings_.Size() + songs);
    // The songs' places in their sub-items are spoken for run by run, in
    // FileSongs: memory made ready ahead comes in step with the filing.
    if (songs >= kMapsAheadFrom && !mappedAhead_)
      mappedAhead_.emplace(kMappedAheadStep, HeapMappedAhead::HelperPays());
  }
}

void TBrowseTree::FileSongs(const QString& category, const QString& subCategory, std::span<TSongPtr> songs) {
  // A song goes straight to the sub-item of the last filing when AddSong would
  // send it there too, and when nothing else comes with it: a copy into a
  // shown "All" or a line of the detailed log.
  const auto goesToLastFiling = [&](const TSongPtr& song) {
    return filing_ && lastFiling_.sub && song->GetCategory() == lastFiling_.songCategory &&
           category == lastFiling_.category && subCategory == lastFiling_.subCategory &&
           !(lastFiling_.index != 0 && SubLibraries.Objects(lastFiling_.index)->Visible) &&
           !Log::detailedEnabled();
  };
  for (const TSongPtr& song : songs) filings_.Prefetch(song.get());
  WillAllocate(songs.size() * kSongPlaceBytes);
  bool reserved = false;
  TSong* filedLast = nullptr;  // the last song filed straight to its sub-item below
  // Taken once for the songs filed straight, not once a song; AddSong takes it itself.
  std::unique_lock indexLock(songIndexMutex_, std::defer_lock);
  for (size_t next = 0; next < songs.size(); ++next) {
    TSongPtr& song = songs[next];
    if (!song) continue;
    if (!goesToLastFiling(song)) {
      if (indexLock.owns_lock()) indexLock.unlock();
      AddSong(category, subCategory, song, false);
      song.reset();
      continue;
    }
    TQuivListSubItem* sub = lastFiling_.sub;
    if (!reserved) {
      sub->Songs.reserve(sub->Songs.size() + qsizetype(songs.size() - next));
      reserved = true;
    }
    const auto [filing, made] = filings_.Insert(song.get());
    if (!made) {
      Log::error(QStringLiteral("AddSong: Song=<%1> is in the library already").arg(song->GetFileName()));
      song.reset();
      continue;
    }
    TLibrary* library = SubLibraries.Objects(lastFiling_.index);
    filing->slot = AllSongs.size();
    filing->library = library;
    filing->own = sub;
    AllSongs.append(song);
    if (!indexLock.owns_lock()) indexLock.lock();
    IndexSongLocked(song);
    ++UpdateCount;
    ++library->SongCount;
    if (Grouped && !sub->Various && sub->Name != lastFiling_.displaySubCategory) sub->Various = true;
    filedLast = song.get();
    sub->Songs.append(std::move(song));
  }
  // A song AddSong filed after it has set lastFiled_ itself.
  if (filedLast != nullptr && AllSongs.last().get() == filedLast) lastFiled_ = AllSongs.last();
}

void TBrowseTree::ExpectSongs(qsizetype songs) {
  if (filing_) return;
  if (songs <= 0) {
    ReturnMappedAhead();
    return;
  }
  // Without a helper thread there is nothing to gain: the memory would be
  // mapped in on this thread all the same.
  if (mappedAhead_ || songs < kMapsAheadFrom || !HeapMappedAhead::HelperPays()) return;
  mappedAhead_.emplace(kMappedAheadStep, true);
  // What a helper makes ready while the import counts the lines, about: the
  // filing's first milliseconds.
  mappedAhead_->PrepareAhead(kMappedAheadStep / 2);
}

void TBrowseTree::ReturnMappedAhead() {
  if (!mappedAhead_) return;
  mappedAhead_.reset();
  // What was mapped in ahead and not used, and what the work freed, goes back.
  ReturnUnusedMemory();
}

void TBrowseTree::EndFiling() {
  filing_ = false;
  ReturnMappedAhead();
  ForgetLastFiling();
  if (lastFiled_) {
    UpdateArtist = lastFiled_->GetArtist();
    UpdateAlbum = lastFiled_->GetAlbum();
    UpdateTitle = lastFiled_->GetTitle();
    lastFiled_.reset();
  }
}

void TBrowseTree::AddSongToAll(const QString& category, const QString& subCategory, const TSongPtr& song) {
  if (!song) return;
  SongFiling* filing = filings_.Find(song.get());
  if (filing == nullptr || filing->inAll != nullptr) {
    Log::error(QStringLiteral("AddSongToAll: Song=<%1> is %2")
                   .arg(song->GetFileName(), filing == nullptr ? QStringLiteral("not in the library")
                                                                      : QStringLiteral("in All already")));
    return;
  }
  if (SubLibraries.IsEmpty()) AppendLibrary(AllText);
  CollapseAll(SubLibraries.Objects(0));
  TQuivListSubItem* sub = AddSubCategory(category, subCategory, AllText);
  if (Grouped && !sub->Various && sub->Name != subCategory) sub->Various = true;
  if (Log::detailedEnabled())
    Log::detail(QStringLiteral("AddSongToAll(%1): Adding song=<%2>").arg(AllText, song->GetFileName()));
  sub->Songs.append(song);
  filing->inAll = sub;
}

void TBrowseTree::AddSongsToAll(const QString& category, const QString& subCategory,
                                const QList<TSongPtr>& songs) {
  TQuivListSubItem* sub = nullptr;
  for (const TSongPtr& song : songs) {
    SongFiling* filing = song ? filings_.Find(song.get()) : nullptr;
    if (filing == nullptr || filing->inAll != nullptr) {
      AddSongToAll(category, subCategory, song);  // logs why it is left alone
      continue;
    }
    if (sub == nullptr) {
      if (SubLibraries.IsEmpty()) AppendLibrary(AllText);
      CollapseAll(SubLibraries.Objects(0));
      sub = AddSubCategory(category, subCategory, AllText);
      if (Grouped && !sub->Various && sub->Name != subCategory) sub->Various = true;
      sub->Songs.reserve(sub->Songs.size() + songs.size());
    } else {
      ++SubLibraries.Objects(0)->SongCount;  // counted by the look-up for the first song
    }
    if (Log::detailedEnabled())
      Log::detail(QStringLiteral("AddSongToAll(%1): Adding song=<%2>").arg(AllText, song->GetFileName()));
    sub->Songs.append(song);
    filing->inAll = sub;
  }
}

void TBrowseTree::DropRow(TLibrary* library, TQuivListItem* row, bool deferred) {
  // A deferred row leaves the key index with Items, in CompactRows; until
  // then nothing is filed.
  if (deferred) {
    droppedRows_.insert(row);
    return;
  }
  const int index = library->Items.IndexOfObject(row);
  library->RowsByKey.remove(FoldedKey(library->Items.Strings(index)));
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
      library->RowsByKey.remove(FoldedKey(library->Items.Strings(i)));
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

void TBrowseTree::Unfile(TLibrary* library, TQuivListSubItem* sub, const TSongPtr& song,
                         bool deferCompaction) {
  if (!sub->Songs.removeOne(song)) return;
  ForgetLastFiling();
  --library->SongCount;
  if (!sub->Songs.isEmpty()) return;
  TQuivListItem* row = sub->Row;
  row->RemoveSubItem(sub);
  delete sub;
  if (row->SubItems.IsEmpty()) DropRow(library, row, deferCompaction);
}

bool TBrowseTree::HoldsSong(const TSongPtr& song) const { return song && filings_.Contains(song.get()); }

bool TBrowseTree::RemoveSong(const TSongPtr& song, bool freeSong) {
  if (!song) return false;
  const SongFiling* found = filings_.Find(song.get());
  if (found == nullptr) {
    Log::error(QStringLiteral("RemoveSong: Song=<%1> is not in the library").arg(song->GetFileName()));
    return false;
  }
  const SongFiling filing = *found;
  view().SubItemSelected(nullptr, 0, Grouped);
  CollapseAll(filing.library);
  RemoveSongFromAll(song);
  if (freeSong && Log::detailedEnabled()) {
    Log::detail(ShowSubItems
                    ? QStringLiteral("RemoveSong: Freeing(%1) song=<%2>").arg(Tag).arg(song->GetFileName())
                    : QStringLiteral("RemoveSong: Freeing 4 song=<%1>").arg(song->GetFileName()));
  }
  Unfile(filing.library, filing.own, song, false);
  ReleaseSong(song);
  return true;
}

bool TBrowseTree::RemoveSongFromAll(const TSongPtr& song) {
  if (!song || SubLibraries.IsEmpty()) return false;
  SongFiling* filing = filings_.Find(song.get());
  if (filing == nullptr || filing->inAll == nullptr) return false;
  TLibrary* all = SubLibraries.Objects(0);
  CollapseAll(all);
  Unfile(all, filing->inAll, song, false);
  filing->inAll = nullptr;
  return true;
}

void TBrowseTree::ReleaseSong(const TSongPtr& song) {
  const SongFiling* filing = filings_.Find(song.get());
  if (filing == nullptr) return;
  UnindexSong(song);
  AllSongs[filing->slot].reset();
  ++holes_;
  filings_.Erase(song.get());
  // Compacting once half the list is holes keeps each removal constant on average.
  if (holes_ * 2 > AllSongs.size()) CompactAllSongs();
}

void TBrowseTree::ReleaseSongs(const QSet<TSong*>& songs) {
  if (songs.isEmpty()) return;
  for (TSong* song : songs) {
    const SongFiling* filing = filings_.Find(song);
    if (filing == nullptr) continue;
    const TSongPtr held = AllSongs.at(filing->slot);
    ReleaseSong(held);
  }
}

void TBrowseTree::CompactAllSongs() const {
  if (holes_ == 0) return;
  qsizetype kept = 0;
  for (qsizetype i = 0; i < AllSongs.size(); ++i) {
    if (!AllSongs.at(i)) continue;
    if (kept != i) {
      AllSongs[kept] = std::move(AllSongs[i]);
      filings_.Find(AllSongs.at(kept).get())->slot = kept;
    }
    ++kept;
  }
  AllSongs.resize(kept);
  holes_ = 0;
}

const QList<TSongPtr>& TBrowseTree::GetAllSongs() const {
  CompactAllSongs();
  return AllSongs;
}

// A stale index holds no song: the library's letting go of a song is final.
void TBrowseTree::InvalidateSongIndexLocked() const {
  songIndexValid_ = false;
  songsByFileName_.clear();
}

bool TBrowseTree::SongIndexCurrentLocked() const {
  return songIndexValid_ && songIndexRenames_ == TSong::FileNameChanges();
}

void TBrowseTree::RebuildSongIndexLocked() const {
  songsByFileName_.clear();
  songsByFileName_.reserve(AllSongs.size() - holes_);
  songIndexRenames_ = TSong::FileNameChanges();
  for (const TSongPtr& song : AllSongs) {
    if (!song) continue;
    SongsOfFileName& entry = songsByFileName_[SongFileNameKey(song.get())];
    if (entry.count++ == 0) entry.first = song;
  }
  songIndexValid_ = true;
}

// Called right after the song was appended to AllSongs.
void TBrowseTree::IndexSong(const TSongPtr& song) {
  std::lock_guard lock(songIndexMutex_);
  IndexSongLocked(song);
}

void TBrowseTree::IndexSongLocked(const TSongPtr& song) {
  if (!SongIndexCurrentLocked()) {
    InvalidateSongIndexLocked();  // rebuilt by the next look-up
    return;
  }
  SongsOfFileName& entry = songsByFileName_[SongFileNameKey(song.get())];
  if (entry.count++ == 0) entry.first = song;
}

// Called right before the song leaves AllSongs.
void TBrowseTree::UnindexSong(const TSongPtr& song) {
  std::lock_guard lock(songIndexMutex_);
  if (!SongIndexCurrentLocked()) {
    InvalidateSongIndexLocked();
    return;
  }
  const auto it = songsByFileName_.find(SongFileNameKey(song.get()));
  // Another song of the same name takes the first place: rare, so the index
  // is simply rebuilt when next asked.
  if (it == songsByFileName_.end() || it->count > 1 || it->first != song) {
    InvalidateSongIndexLocked();
    return;
  }
  songsByFileName_.erase(it);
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
      TLibrary* all = SubLibraries.Objects(0);
      const bool mapsAhead = show && !mappedAhead_ && library->SongCount >= kMapsAheadFrom;
      if (show) {
        // Room for a row in "All" for each of the sub-library's at most, made once,
        // and memory mapped in for the rows, keys and song lists the copy makes.
        all->Items.Reserve(all->Items.Count() + library->Items.Count());
        all->RowsByKey.reserve(all->RowsByKey.size() + library->Items.Count());
        if (mapsAhead) mappedAhead_.emplace(kMappedAheadStep, HeapMappedAhead::HelperPays());
        WillAllocate(size_t(std::max(library->SongCount, 0)) * kSongPlaceBytes);
      }
      for (const auto& rowEntry : library->Items) {
        const TQuivListItem* row = rowEntry.object;
        if (row->IsSubRow) continue;
        lastRowKey_ = rowEntry.text;
        for (const auto& subEntry : row->SubItems) {
          const TQuivListSubItem* sub = subEntry.object;
          for (int k = 0; k < sub->Songs.size(); ++k) {
            const TSongPtr& song = sub->Songs.at(k);
            if (!show) {
              // Many rows of "All" may empty at once: they are dropped in one pass below.
              SongFiling* filing = filings_.Find(song.get());
              if (filing == nullptr || filing->inAll == nullptr) continue;
              Unfile(all, filing->inAll, song, true);
              filing->inAll = nullptr;
            } else if (Grouped && sub->Various) {
              // A various sub-item is copied under the songs' positions.
              AddSongToAll(row->Name, QString::number(k), song);
            } else {
              // All of the sub-item's songs go under one sub-item of "All".
              AddSongsToAll(row->Name, sub->Name, sub->Songs);
              break;
            }
          }
        }
      }
      if (!show) CompactRows(SubLibraries.Objects(0));
      if (mapsAhead) ReturnMappedAhead();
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
  if (index == SelectedSubLibrary || !ChooseSubLibrary(index)) return;
  view().ListChanged();
  view().Repaint();
}

bool TBrowseTree::ChooseSubLibrary(int index) {
  if (index < 0 || index >= SubLibraries.Count()) return false;
  SelectedSubLibrary = index;
  CurrentLibrary = SubLibraries.Objects(index);
  return true;
}

bool TBrowseTree::ShowAllWhenCurrentEmptied() {
  if (CurrentLibrary == nullptr || CurrentLibrary->SongCount > 0) return false;
  if (SubLibraries.IsEmpty()) {
    SelectedSubLibrary = -1;
    CurrentLibrary = nullptr;
    return true;
  }
  // The index moves with the pointer, so "next" and "previous" count from "All".
  ChooseSubLibrary(0);
  CollapseAll(CurrentLibrary);
  return true;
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
  Log::message(
      QStringLiteral("ClearSubLibrary: totalSongs=%1, index=%2").arg(AllSongs.size() - holes_).arg(index));
  ForgetLastFiling();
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
    ReleaseSongs(released);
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
  Log::message(QStringLiteral("ClearSubLibrary: Done - totalSongs=%1").arg(AllSongs.size() - holes_));
  view().Repaint();
}

void TBrowseTree::RemoveSubLibrary(int index, bool freeSongs) {
  Log::message(
      QStringLiteral("RemoveSubLibrary: totalSongs=%1, index=%2").arg(AllSongs.size() - holes_).arg(index));
  ForgetLastFiling();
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
          SongFiling* filing = filings_.Find(song.get());
          if (filing != nullptr) {
            if (filing->library == library) {
              released.insert(song.get());
            } else if (filing->inAll == subEntry.object) {
              filing->inAll = nullptr;
            }
          }
          --library->SongCount;
        }
      }
      library->RowsByKey.remove(FoldedKey(library->Items.Strings(r)));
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
    ReleaseSongs(released);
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
  Log::message(QStringLiteral("RemoveSubLibrary: Done - totalSongs=%1").arg(AllSongs.size() - holes_));
}

void TBrowseTree::Clear(bool freeSongs) {
  Log::message(QStringLiteral("Clear(%1), Tag=<%2>").arg(boolText(freeSongs)).arg(Tag));
  view().BeginUpdate();
  RemoveEverything(freeSongs);
  view().EndUpdate();
}

void TBrowseTree::RemoveEverything(bool freeSongs) {
  for (const auto& entry : SubLibraries) CollapseAll(entry.object);
  for (int i = SubLibraries.Count() - 1; i >= 0; --i) RemoveSubLibrary(i, freeSongs);
  SubLibraries.Clear();
  CurrentLibrary = nullptr;
  SelectedSubLibrary = -1;
  // Whatever is left was held without being filed anywhere.
  AllSongs.clear();
  holes_ = 0;
  filings_.Clear();
  {
    std::lock_guard lock(songIndexMutex_);
    InvalidateSongIndexLocked();
  }
}

void TBrowseTree::ListSongs(const QList<TSongPtr>& songs, bool freeSongs) {
  RemoveEverything(freeSongs);
  if (songs.isEmpty()) return;

  TLibrary* all = AppendLibrary(AllText);
  const bool grouped = Grouped;
  Grouped = false;  // one row per song, keyed by title and file name
  AllSongs.reserve(songs.size());
  for (const TSongPtr& song : songs) {
    if (!song || filings_.Contains(song.get())) continue;
    const QString title = song->GetTitle();
    QString subKey = song->GetFileName();
    for (int n = 2; all->RowsByKey.contains(FoldedKey(RowKey(title, subKey))); ++n)
      subKey = song->GetFileName() + QStringLiteral(" #%1").arg(n);
    SongFiling& filing = *filings_.Insert(song.get()).first;
    filing.slot = AllSongs.size();
    filing.library = all;
    AllSongs.append(song);
    IndexSong(song);
    TQuivListSubItem* sub = AddSubCategory(title, subKey, AllText);
    sub->Songs.append(song);
    filings_.Find(song.get())->own = sub;
  }
  Grouped = grouped;
  CurrentLibrary = all;
  SelectedSubLibrary = 0;
  all->SelectedRow = all->Items.Count() > 0 ? 0 : -1;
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
  TQuivListItem* row = library->RowsByKey.value(FoldedKey(displayRow));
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
