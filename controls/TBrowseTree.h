#pragma once
// The browse tree of a list control: sub-libraries (one per library root, and
// "All" at index 0 holding the songs of every sub-library shown in it), rows
// (a category such as an artist), sub-items (a sub-category such as an album)
// and the songs filed under them; plus row expansion and selection.
//
// Rows and sub-items are found by key texts compared without regard to the
// case of A-Z. Each sub-library keeps an index from key to row, and a row with
// many sub-items one from key to sub-item, so filing a song costs a few
// look-ups however large the library.
//
// A song is filed once: the tree remembers where (its sub-item, and its copy
// in "All"), so it is removed by the song itself, whatever its tags say now,
// in constant time.
//
// Showing a sub-library lists each of its rows in "All" itself where "All"
// has no row under that key yet: the same songs under the same keys, so a
// library of many small folders does not hold every row twice. Such a row is
// copied for "All" before a change that is not the same on both sides.
//
// Ownership: the tree owns its sub-libraries, rows and sub-items. AllSongs is
// what keeps songs in the library; the sub-items share them, and whoever else
// holds a TSongPtr (queue, history, windows) keeps its song alive after the
// library let it go.
//
// Threads: the library import files songs from its own thread while the
// control is in its update mode; everything else runs on the GUI thread.

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <mutex>
#include <optional>
#include <span>

#include "controls/SongFileNameKey.h"
#include "controls/SongFilings.h"
#include "controls/TBrowseTreeView.h"
#include "controls/TLibrary.h"
#include "controls/TQuivListItem.h"
#include "core/TSong.h"
#include "core/TStringListEx.h"
#include "platform/memory/HeapMappedAhead.h"

class TBrowseTree {
 public:
  explicit TBrowseTree(TBrowseTreeView* view = nullptr);
  ~TBrowseTree();
  TBrowseTree(const TBrowseTree&) = delete;
  TBrowseTree& operator=(const TBrowseTree&) = delete;

  void SetView(TBrowseTreeView* view);

  // --- Filing ------------------------------------------------------------
  // Index of the sub-library named name; made when missing (appended for -1,
  // else inserted at index).
  int AddSubLibrary(const QString& name, int index);
  // Finds or makes sub-library, row and sub-item for one song entry, counting it.
  TQuivListSubItem* AddSubCategory(const QString& category, const QString& subCategory,
                                   const QString& libraryName);
  // Files a song under its category's sub-library (and "All" when that is shown
  // there); the tree keeps it in AllSongs. sort re-sorts the sub-library's rows.
  // A song the tree holds already is not filed again (logged).
  void AddSong(const QString& category, const QString& subCategory, const TSongPtr& song, bool sort = false);
  // Brackets a run of AddSong calls, about songs of them (the import's):
  // the song lists grow once, a song filed under the same sub-library,
  // category and sub-category as the one before goes straight to that
  // sub-item, and the update texts are set once, from the last song. Only
  // AddSong may change the tree inside the bracket.
  void BeginFiling(int songs);
  void EndFiling();
  // A hint ahead of the bracket: about that many songs are to be filed soon,
  // and memory for them may be made ready meanwhile; 0 says none come after all.
  void ExpectSongs(qsizetype songs);
  // Inside the bracket: files songs that all go under the same categories,
  // in order, as AddSong would one by one. The sub-item is found once and
  // makes room for all of them at once; songs are taken over (moved from).
  void FileSongs(const QString& category, const QString& subCategory, std::span<TSongPtr> songs);
  // Copies a song the tree holds into sub-library 0, with the texts as given;
  // a song with a copy there already, or not held, is left alone (logged).
  void AddSongToAll(const QString& category, const QString& subCategory, const TSongPtr& song);
  // The same for a sub-item's songs, all under one sub-item of "All" (found once).
  void AddSongsToAll(const QString& category, const QString& subCategory, const QList<TSongPtr>& songs);
  // Takes a song out of wherever it is filed, "All" and AllSongs. Nothing
  // changes when the tree does not hold the song (logged); false then.
  // freeSong says the library lets the song go (others may still hold it).
  bool RemoveSong(const TSongPtr& song, bool freeSong);
  // Takes a song's copy out of sub-library 0 only; false when it has none.
  bool RemoveSongFromAll(const TSongPtr& song);
  // Whether the tree holds this very song.
  bool HoldsSong(const TSongPtr& song) const;
  // The song list's form: the tree emptied, then every song a row of its own
  // in "All" alone, in the order given, the first row selected. A title met
  // twice is told apart by its file name (and a number), never merged.
  void ListSongs(const QList<TSongPtr>& songs, bool freeSongs);

  // --- Sub-libraries -------------------------------------------------------
  void ShowSubLibrary(int index, bool show);
  void ClearSubLibrary(int index);
  void RemoveSubLibrary(int index, bool freeSongs);
  void Clear(bool freeSongs);
  void SortLibrary();
  // Shows the sub-library at index (repainting); nothing when it is shown already.
  void SetSubLibrary(int index);
  // Makes the sub-library at index the current one without telling the view;
  // false when there is none at index.
  bool ChooseSubLibrary(int index);
  // After an update: a current sub-library left without songs gives way to
  // "All". True when it did.
  bool ShowAllWhenCurrentEmptied();
  int GetSelectedSubLibrary() const { return SelectedSubLibrary; }
  TLibrary* GetCurrentLibrary() const { return CurrentLibrary; }
  int GetNextVisibleLibrary() const;
  int GetPrevVisibleLibrary() const;
  // The sub-library at index with its expanded row collapsed; null out of range.
  TLibrary* GetLibrary(int index);
  const TStringListEx<TLibrary*>& GetLibraries() const { return SubLibraries; }

  // --- Queries -------------------------------------------------------------
  void GetCategories(QStringList& list) const;
  // Rows of the current sub-library; 0 without one.
  int LibraryCount() const;
  // The first song of AllSongs with exactly this file name; null when none.
  // Answered from an index of the file names, not by walking AllSongs.
  TSongPtr GetSong(const QString& fileName) const;
  // Every song the library holds, in order of filing.
  const QList<TSongPtr>& GetAllSongs() const;
  int GetVisibleSongCount() const;
  int GetTotalSongCount() const;
  void Refresh();

  // --- Expansion and selection ---------------------------------------------
  // The row action on the selected row: choose, expand or collapse it.
  void Toggle(bool byKey, bool fromTimer);
  void CollapseAll(TLibrary* library);
  // (-1, -1) only chooses the current selection again.
  void SetSelection(int row, int subIndex);
  void SetSelection(const QString& rowName, const QString& subItemName);
  // Selects and chooses the row or sub row that holds a song of this file name.
  void SelectSong(const TSongPtr& song);
  void MoveUp(bool byKey);
  void MoveDown(bool byKey);

  // --- Properties the tree follows (the control's published ones) -----------
  bool Grouped = false;
  bool ShowSubItems = true;
  bool AutoSelectSubItems = false;
  bool ShowAllSongsOnHeaderClick = false;
  bool FreeSongsOnExit = true;
  QString AllText = QStringLiteral("All");
  int Tag = 0;  // quoted by log lines

  QString UpdateArtist, UpdateAlbum, UpdateTitle;  // the song filed last
  int UpdateCount = 0;
  bool Toggling = false;

 private:
  void AfterSelectionMoved(TLibrary* library, bool byKey);
  TBrowseTreeView& view() const;
  QString RowKey(const QString& category, const QString& subCategory) const;
  TLibrary* AppendLibrary(const QString& name);
  // The sub-library of that Id; null when none.
  TLibrary* LibraryWithId(quint32 id) const;
  // Every sub-library, song and index entry gone, without telling the view.
  void RemoveEverything(bool freeSongs);
  // Deletes a filed row with its sub-items: out of the index now, out of Items
  // now or (deferred) at the next CompactRows.
  void DropRow(TLibrary* library, TQuivListItem* row, bool deferred);
  void CompactRows(TLibrary* library);
  // Takes the song out of sub, which library holds; an emptied sub-item and
  // row go with it.
  void Unfile(TLibrary* library, TQuivListSubItem* sub, const TSongPtr& song, bool deferCompaction);
  // Takes the song out of sub, whose row library shares with "All": both
  // lose it (and the emptied sub-item and row) at once.
  void UnfileShared(TLibrary* library, TQuivListSubItem* sub, const TSongPtr& song);
  // A row a sub-library no longer lists; deleted once none does.
  static void ReleaseRow(TQuivListItem* row);
  // Gives "All" a copy of a row it shares, in the same place under the same
  // key, the songs' filings in "All" moved to it; returns the copy.
  TQuivListItem* UnshareRow(TQuivListItem* row);
  // Showing library in an "All" without rows: when "All" would list each of
  // its rows itself under the same key, it takes the row list and the key
  // index themselves (shared by Qt until either side changes them). False,
  // with nothing changed, otherwise.
  bool ShareRowListWithAll(TLibrary* library, TLibrary* all);
  // Hiding library while "All" lists its row list itself: "All" is left empty.
  void ReleaseRowListOfAll(TLibrary* library, TLibrary* all);
  void ExpandSelectedRow(TLibrary* library, bool byKey);
  void CollapseExpandedRow(TLibrary* library);
  void ScrollToSelection(TLibrary* library, bool expandedAtTop);
  // The library lets these songs go: out of AllSongs and the filings.
  void ReleaseSongs(const QSet<TSong*>& songs);
  void ReleaseSong(const TSongPtr& song);
  void CompactAllSongs() const;

  // The file-name index of AllSongs: per file name the first song filed under
  // it and how many songs carry it. Kept up to date by filing and removal, and
  // rebuilt when a song was renamed meanwhile or AllSongs changed from outside.
  struct SongsOfFileName {
    TSongPtr first;
    int count = 0;
  };
  void IndexSong(const TSongPtr& song);
  void IndexSongLocked(const TSongPtr& song);  // songIndexMutex_ held
  void UnindexSong(const TSongPtr& song);
  void RebuildSongIndexLocked() const;
  void InvalidateSongIndexLocked() const;
  bool SongIndexCurrentLocked() const;

  // The only writers of these four are the operations above, which keep the
  // index and the pointer of the current sub-library, the filings and the
  // file-name index in agreement.
  TStringListEx<TLibrary*> SubLibraries;  // name -> sub-library, owned; "All" first
  TLibrary* CurrentLibrary = nullptr;
  int SelectedSubLibrary = -1;
  // In order of filing; a removed song leaves a hole (null) until the next
  // compaction, so removal costs no walk.
  mutable QList<TSongPtr> AllSongs;
  mutable qsizetype holes_ = 0;
  mutable SongFilings filings_;  // where each held song is filed

  TBrowseTreeView* view_ = nullptr;
  QString lastRowKey_;  // the key text filed last, which the next row of the same key shares
  // Inside the filing bracket: the name of the row made last, in memory of the tree's own.
  const QString& RowNameOfLoad(const QString& category);
  QString rowNameOfLoad_;
  // Rows dropped by a bulk removal, deleted once Items no longer lists them.
  QSet<TQuivListItem*> droppedRows_;

  // Inside BeginFiling/EndFiling: where the last song went, and the song.
  struct LastFiling {
    QString songCategory, category, subCategory;  // as AddSong was given them
    int index = -1;                               // the sub-library
    QString displayCategory, displaySubCategory;
    TQuivListSubItem* sub = nullptr;
  };
  void ForgetLastFiling() { lastFiling_ = LastFiling(); }
  bool filing_ = false;
  LastFiling lastFiling_;
  TSongPtr lastFiled_;
  qsizetype runRoom_ = 0;  // inside FileSongs: the songs of the run from the one AddSong files
  // While songs are filed or copied into "All" at once: memory mapped in ahead
  // for the rows, keys and song lists they make.
  std::optional<HeapMappedAhead> mappedAhead_;
  void WillAllocate(std::size_t bytes) {
    if (mappedAhead_) mappedAhead_->WillAllocate(bytes);
  }
  void ReturnMappedAhead();
  // Lets go of the memory mapped in ahead without handing free memory back to
  // the system here: with a million songs that takes longer than the copy
  // itself, and the threads that start once the library shows (the playlist
  // table's fill, the cover walk) hand it back when they end.
  void DropMappedAhead() { mappedAhead_.reset(); }
  // About that many bytes a new row, a new sub-item and a song's place in a
  // sub-item take, keys, look-up entries and list room included.
  static constexpr std::size_t kRowBytes = 320;
  static constexpr std::size_t kSubItemBytes = 200;
  static constexpr std::size_t kSongPlaceBytes = 24;
  static constexpr std::size_t kMappedAheadStep = 4 << 20;
  // Fewer songs than this are filed or copied without: the calls would cost more than they save.
  static constexpr int kMapsAheadFrom = 10000;

  mutable std::mutex songIndexMutex_;
  mutable QHash<SongFileNameKey, SongsOfFileName> songsByFileName_;
  mutable bool songIndexValid_ = false;
  mutable quint64 songIndexRenames_ = 0;  // TSong::FileNameChanges() the index reflects
};
