// Songs filed into the browse tree and taken out again, the list of every song, and its file-name index.

#include "controls/TBrowseTree.h"

#include <algorithm>

#include "core/DisplayNames.h"
#include "core/SharedTail.h"
#include "platform/log/Log.h"
#include "platform/memory/MapInPages.h"
#include "platform/memory/ReturnUnusedMemory.h"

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

const QString& TBrowseTree::RowNameOfLoad(const QString& category) {
  if (category.isEmpty()) return category;
  // The texts a load hands over were made on the threads that read the file,
  // among the pieces those free at its end: a name kept from there would keep
  // their pages. Made here once for the rows that follow one another.
  if (!rowNameOfLoad_.isSharedWith(category) && rowNameOfLoad_ != category)
    rowNameOfLoad_ = QString(category.constData(), category.size());
  return rowNameOfLoad_;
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
  // One look-up finds the row or the place a new one takes: the key is hashed once.
  TQuivListItem*& rowSlot = library->RowsByKey[FoldedKey(rowKey)];
  // A song filed here changes the row on this side only.
  if (rowSlot != nullptr && rowSlot->Holders > 1) UnshareRow(rowSlot);
  TQuivListItem* row = rowSlot;
  const auto newRow = [&] {
    WillAllocate(kRowBytes);
    // Rows and sub-items made while a library loads mostly live as long as it.
    auto* made = filing_ ? TQuivListItem::MakeInSlab(RowNameOfLoad(category)) : new TQuivListItem(category);
    library->Items.AddObject(rowKey, made);
    rowSlot = made;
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
      sub = filing_ ? TQuivListSubItem::MakeInSlab(subCategory) : new TQuivListSubItem(subCategory);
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
    // The key ends with the caption: one text serves both.
    QString caption = SharedTail(rowKey, subCategory);
    sub = filing_ ? TQuivListSubItem::MakeInSlab(std::move(caption)) : new TQuivListSubItem(std::move(caption));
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
  filing->slot = int(AllSongs.size());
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
  // A new sub-item's list is made once with room for the run FileSongs files into it.
  if (runRoom_ > 1 && sub->Songs.isEmpty()) sub->Songs.reserve(runRoom_);
  sub->Songs.append(song);
  // Still this song's: a copy into "All" only sets the entry's inAll.
  filing->library = library->Id;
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
      struct RoomForRun {
        qsizetype& room;
        ~RoomForRun() { room = 0; }  // also when AddSong throws
      } roomForRun{runRoom_ = qsizetype(songs.size() - next)};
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
    filing->slot = int(AllSongs.size());
    filing->library = library->Id;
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
  // Not handed back to the system here: the import's end waited for the walk
  // of the heap, and the sort and the showing that follow at once then took
  // the same pages from the system again, each page a fault. The threads that
  // start once the library shows hand the free memory back when they end.
  DropMappedAhead();
  ForgetLastFiling();
  rowNameOfLoad_ = QString();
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
  ReleaseRow(row);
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
  for (TQuivListItem* row : std::as_const(droppedRows_)) ReleaseRow(row);
  droppedRows_.clear();
}

void TBrowseTree::Unfile(TLibrary* library, TQuivListSubItem* sub, const TSongPtr& song,
                         bool deferCompaction) {
  if (sub->Row->Holders > 1) {
    // One side changes alone: "All" takes a copy, and its sub-item at the same place.
    const int at = sub->Row->SubItems.IndexOfObject(sub);
    TQuivListItem* copy = UnshareRow(sub->Row);
    if (library == SubLibraries.Objects(0)) sub = copy->SubItems.Objects(at);
  }
  if (!sub->Songs.removeOne(song)) return;
  ForgetLastFiling();
  --library->SongCount;
  if (!sub->Songs.isEmpty()) return;
  TQuivListItem* row = sub->Row;
  row->RemoveSubItem(sub);
  delete sub;
  if (row->SubItems.IsEmpty()) DropRow(library, row, deferCompaction);
}

void TBrowseTree::UnfileShared(TLibrary* library, TQuivListSubItem* sub, const TSongPtr& song) {
  if (!sub->Songs.removeOne(song)) return;
  ForgetLastFiling();
  TLibrary* all = SubLibraries.Objects(0);
  --library->SongCount;
  --all->SongCount;
  if (!sub->Songs.isEmpty()) return;
  TQuivListItem* row = sub->Row;
  row->RemoveSubItem(sub);
  delete sub;
  if (!row->SubItems.IsEmpty()) return;
  DropRow(all, row, false);
  DropRow(library, row, false);
}

TLibrary* TBrowseTree::LibraryWithId(quint32 id) const {
  for (const auto& entry : SubLibraries) {
    if (entry.object->Id == id) return entry.object;
  }
  return nullptr;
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
  TLibrary* library = LibraryWithId(filing.library);
  if (library == nullptr) {
    Log::error(QStringLiteral("RemoveSong: Song=<%1> is filed in no sub-library").arg(song->GetFileName()));
    return false;
  }
  view().SubItemSelected(nullptr, 0, Grouped);
  CollapseAll(library);
  // A row "All" shares holds the song once for both.
  const bool shared = filing.inAll != nullptr && filing.inAll == filing.own;
  if (shared) {
    CollapseAll(SubLibraries.Objects(0));
    filings_.Find(song.get())->inAll = nullptr;
  } else {
    RemoveSongFromAll(song);
  }
  if (freeSong && Log::detailedEnabled()) {
    Log::detail(ShowSubItems
                    ? QStringLiteral("RemoveSong: Freeing(%1) song=<%2>").arg(Tag).arg(song->GetFileName())
                    : QStringLiteral("RemoveSong: Freeing 4 song=<%1>").arg(song->GetFileName()));
  }
  if (shared) {
    UnfileShared(library, filing.own, song);
  } else {
    Unfile(library, filing.own, song, false);
  }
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
      filings_.Find(AllSongs.at(kept).get())->slot = int(kept);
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
    filing.slot = int(AllSongs.size());
    filing.library = all->Id;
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
