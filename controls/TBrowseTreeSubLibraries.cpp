// The browse tree's sub-libraries: shown and hidden in "All", chosen, cleared, removed and sorted.

#include <algorithm>
#include <vector>

#include "controls/TBrowseTree.h"
#include "platform/log/Log.h"

namespace {

QString boolText(bool value) { return value ? QStringLiteral("True") : QStringLiteral("False"); }

// Rows looked ahead of the one being copied into "All": their filings are loaded meanwhile.
constexpr int kRowsCopiedAhead = 4;

// Starts loading the filings of a row's songs, which the copy of the row looks up.
void prefetchFilings(const SongFilings& filings, const TQuivListItem* row) {
  if (row->IsSubRow) return;
  for (const auto& subEntry : row->SubItems) {
    for (const TSongPtr& song : subEntry.object->Songs) filings.Prefetch(song.get());
  }
}

// Whether a row's text is the key the song-by-song copy files the row under
// in "All": its name, or (keyedByName false) its name and its first
// sub-item's run together.
bool rowTextIsKey(const QString& rowText, const TQuivListItem& row, bool keyedByName) {
  const QStringView text(rowText);
  if (keyedByName) return text == row.Name;
  const QString& firstName = row.SubItems.Objects(0)->Name;
  return text.size() == row.Name.size() + firstName.size() && text.startsWith(row.Name) &&
         text.sliced(row.Name.size()) == firstName;
}

// Whether "All" could list the row itself under its text, as copyRowIntoAll
// does: filled sub-items under the keys a copy would have.
bool rowListableInAll(const QString& rowText, const TQuivListItem& row, bool showSubItems, bool grouped) {
  const TSubItemList& subs = row.SubItems;
  if (row.IsSubRow || row.Holders != 1 || subs.IsEmpty() || (!showSubItems && subs.Count() > 1) ||
      !rowTextIsKey(rowText, row, showSubItems || grouped))
    return false;
  return std::all_of(subs.begin(), subs.end(), [&](const auto& subEntry) {
    return !subEntry.object->Songs.isEmpty() && !(grouped && subEntry.object->Various) &&
           subEntry.text == (showSubItems ? subEntry.object->Name : rowText);
  });
}

// Copies a row of a sub-library into "All" as the song-by-song copy would,
// when "All" has no row under its key: the row, its sub-items and their song
// lists at once. Where the copy's sub-items would have the keys the row's
// have, "All" lists the row itself instead (shared). key: the key the
// song-by-song copy files the row under. Null (nothing changed) for a row
// that needs the song-by-song copy. found: scratch room for the songs' filings.
const TQuivListItem* copyRowIntoAll(TLibrary* all, const QString& key, TQuivListItem* row, bool showSubItems,
                                    bool grouped, SongFilings& filings, std::vector<SongFiling*>& found) {
  const TSubItemList& subs = row->SubItems;
  // Only a row whose sub-items each go under one sub-item of "All" of their
  // own: a various one spreads its songs, an empty one makes none, and
  // without sub-items shown a row keeps one, under the row's key.
  if (subs.IsEmpty() || (!showSubItems && subs.Count() > 1)) return nullptr;
  for (const auto& subEntry : subs) {
    if (subEntry.object->Songs.isEmpty() || (grouped && subEntry.object->Various)) return nullptr;
  }
  // Every song must be one of the tree's not yet in "All"; otherwise each is
  // handled (and logged) on its own.
  found.clear();
  for (const auto& subEntry : subs) {
    for (const TSongPtr& song : subEntry.object->Songs) {
      SongFiling* filing = song ? filings.Find(song.get()) : nullptr;
      if (filing == nullptr || filing->inAll != nullptr) return nullptr;
      found.push_back(filing);
    }
  }
  TQuivListItem*& allRow = all->RowsByKey[FoldedKey(key)];
  if (allRow != nullptr) return nullptr;  // merges into a row "All" has
  const bool sameKeys = std::all_of(subs.begin(), subs.end(), [&](const auto& subEntry) {
    return subEntry.text == (showSubItems ? subEntry.object->Name : key);
  });
  if (sameKeys && row->Holders == 1) {
    allRow = row;
    ++row->Holders;
    all->Items.AddObject(key, row);
    auto filing = found.cbegin();
    for (const auto& subEntry : subs) {
      all->SongCount += int(subEntry.object->Songs.size());
      for (qsizetype k = 0; k < subEntry.object->Songs.size(); ++k, ++filing) (*filing)->inAll = subEntry.object;
    }
    return row;
  }
  allRow = new TQuivListItem(row->Name);
  all->Items.AddObject(key, allRow);
  auto filing = found.cbegin();
  for (const auto& subEntry : subs) {
    const TQuivListSubItem* sub = subEntry.object;
    auto* copy = new TQuivListSubItem(sub->Name);
    allRow->AddSubItem(showSubItems ? sub->Name : key, copy);
    // The song list is shared until one of the two changes.
    copy->Songs = sub->Songs;
    all->SongCount += int(sub->Songs.size());
    for (qsizetype k = 0; k < sub->Songs.size(); ++k, ++filing) (*filing)->inAll = copy;
  }
  return allRow;
}

}  // namespace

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
      // Rows new to "All" are copied whole, sharing their song lists; the
      // detailed log names every song, song by song.
      const bool copyRows = show && !Log::detailedEnabled();
      // "All" with no row yet may take the sub-library's row list and key
      // index themselves, shared until either side changes them.
      const bool listShared = copyRows && all->Items.IsEmpty() && all->RowsByKey.isEmpty() &&
                              ShareRowListWithAll(library, all);
      const bool mapsAhead = show && !listShared && !mappedAhead_ && library->SongCount >= kMapsAheadFrom;
      if (show && !listShared) {
        // Room for a row in "All" for each of the sub-library's at most, made once,
        // and memory mapped in for the rows, keys and song lists the copy makes.
        all->Items.Reserve(all->Items.Count() + library->Items.Count());
        all->RowsByKey.reserve(all->RowsByKey.size() + library->Items.Count());
        if (mapsAhead) mappedAhead_.emplace(kMappedAheadStep, HeapMappedAhead::HelperPays());
      }
      // Hidden while "All" still lists its very row list, nothing else: "All" lets go of all of it at once.
      const bool listReleased = !show && all->Items.SharesEntriesWith(library->Items);
      if (listReleased) ReleaseRowListOfAll(library, all);
      if (show && !copyRows) WillAllocate(size_t(std::max(library->SongCount, 0)) * kSongPlaceBytes);
      std::vector<SongFiling*> found;
      for (int r = 0; !listShared && !listReleased && r < library->Items.Count(); ++r) {
        const QString& rowText = library->Items.Strings(r);
        TQuivListItem* row = library->Items.Objects(r);
        if (row->IsSubRow) continue;
        if (!show && row->Holders > 1) {
          // "All" lists this very row: it lets go of the row and its songs at once.
          ForgetLastFiling();
          for (const auto& subEntry : row->SubItems) {
            for (const TSongPtr& song : subEntry.object->Songs) {
              SongFiling* filing = filings_.Find(song.get());
              if (filing != nullptr && filing->inAll == subEntry.object) filing->inAll = nullptr;
            }
            all->SongCount -= int(subEntry.object->Songs.size());
          }
          droppedRows_.insert(row);
          continue;
        }
        if (copyRows && !row->SubItems.IsEmpty()) {
          if (r + kRowsCopiedAhead < library->Items.Count())
            prefetchFilings(filings_, library->Items.Objects(r + kRowsCopiedAhead));
          // The key the song-by-song copy files under, sharing the row's own
          // text when equal (and then made without a text of its own).
          const QString key = rowTextIsKey(rowText, *row, ShowSubItems || Grouped)
                                  ? rowText
                                  : RowKey(row->Name, row->SubItems.Objects(0)->Name);
          if (const TQuivListItem* copied =
                  copyRowIntoAll(all, key, row, ShowSubItems, Grouped, filings_, found)) {
            if (copied != row) WillAllocate(kRowBytes + size_t(copied->SubItems.Count()) * kSubItemBytes);
            lastRowKey_ = key;
            continue;
          }
        }
        lastRowKey_ = rowText;
        if (copyRows) {
          // Copied song by song after all: its song lists are made anew.
          for (const auto& subEntry : row->SubItems)
            WillAllocate(size_t(subEntry.object->Songs.size()) * kSongPlaceBytes);
        }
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
      if (mapsAhead) DropMappedAhead();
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
      ReleaseRow(row);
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
            if (filing->library == library->Id) {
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
      ReleaseRow(row);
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
      for (const auto& entry : library->Items) ReleaseRow(entry.object);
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

TQuivListItem* TBrowseTree::UnshareRow(TQuivListItem* row) {
  TLibrary* all = SubLibraries.Objects(0);
  const int index = all->Items.IndexOfObject(row);
  if (index < 0) {
    Log::error(QStringLiteral("UnshareRow: row <%1> is not in %2").arg(row->Name, AllText));
    return row;
  }
  auto* copy = new TQuivListItem(row->Name);
  for (const auto& subEntry : row->SubItems) {
    const TQuivListSubItem* sub = subEntry.object;
    auto* made = new TQuivListSubItem(sub->Name);
    made->Songs = sub->Songs;
    made->Various = sub->Various;
    copy->AddSubItem(subEntry.text, made);
    for (const TSongPtr& song : sub->Songs) {
      SongFiling* filing = filings_.Find(song.get());
      if (filing != nullptr && filing->inAll == sub) filing->inAll = made;
    }
  }
  --row->Holders;
  all->Items.SetObject(index, copy);
  all->RowsByKey[FoldedKey(all->Items.Strings(index))] = copy;
  return copy;
}

bool TBrowseTree::ShareRowListWithAll(TLibrary* library, TLibrary* all) {
  // One walk marks each song as listed in "All" too: with a million songs
  // every look-up of a filing is a miss, so they are not looked up twice, and
  // the filings of the rows a little ahead are loaded meanwhile. A row or song
  // that cannot be shared undoes the marks made so far.
  const TStringListEx<TQuivListItem*>& rows = library->Items;
  const int rowCount = rows.Count();
  qsizetype marked = 0;  // songs marked, in the order of the walk
  int songs = 0;
  bool shareable = true;
  for (int r = 0; r < rowCount && shareable; ++r) {
    if (r + kRowsCopiedAhead < rowCount) prefetchFilings(filings_, rows.Objects(r + kRowsCopiedAhead));
    const TQuivListItem& row = *rows.Objects(r);
    if (!rowListableInAll(rows.Strings(r), row, ShowSubItems, Grouped)) {
      shareable = false;
      break;
    }
    for (const auto& subEntry : row.SubItems) {
      for (const TSongPtr& song : subEntry.object->Songs) {
        SongFiling* filing = song ? filings_.Find(song.get()) : nullptr;
        if (filing == nullptr || filing->inAll != nullptr) {
          shareable = false;
          break;
        }
        filing->inAll = subEntry.object;
        ++marked;
      }
      if (!shareable) break;
      songs += int(subEntry.object->Songs.size());
    }
  }
  if (!shareable) {
    for (int r = 0; r < rowCount && marked > 0; ++r) {
      for (const auto& subEntry : rows.Objects(r)->SubItems) {
        for (const TSongPtr& song : subEntry.object->Songs) {
          if (marked == 0) break;
          filings_.Find(song.get())->inAll = nullptr;
          --marked;
        }
      }
    }
    return false;
  }
  // Each row is listed by both from here on, under the same key.
  all->Items.ShareEntries(rows);
  all->RowsByKey = library->RowsByKey;
  for (const auto& rowEntry : rows) ++rowEntry.object->Holders;
  all->SongCount += songs;
  if (rowCount > 0) lastRowKey_ = rows.Strings(rowCount - 1);
  return true;
}

void TBrowseTree::ReleaseRowListOfAll(TLibrary* library, TLibrary* all) {
  ForgetLastFiling();
  for (const auto& rowEntry : library->Items) {
    TQuivListItem* row = rowEntry.object;
    for (const auto& subEntry : row->SubItems) {
      for (const TSongPtr& song : subEntry.object->Songs) {
        SongFiling* filing = filings_.Find(song.get());
        if (filing != nullptr && filing->inAll == subEntry.object) filing->inAll = nullptr;
      }
      all->SongCount -= int(subEntry.object->Songs.size());
    }
    // Listed by both: the sub-library keeps it.
    if (row->Holders > 1) --row->Holders;
  }
  all->Items.Clear();
  all->RowsByKey.clear();
  all->SelectedRow = -1;
}
