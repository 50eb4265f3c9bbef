#pragma once
// The browse tree of a list control: sub-libraries (one per library root, and
// "All" at index 0 holding the songs of every sub-library shown in it), rows
// (a category such as an artist), sub-items (a sub-category such as an album)
// and the songs filed under them; plus row expansion and selection.
//
// Rows and sub-items are found by key texts compared without regard to the
// case of A-Z. Each sub-library and row keeps an index from folded key to
// entry, so filing a song costs a few hash look-ups however large the library.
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

#include "controls/TBrowseTreeView.h"
#include "controls/TQuivListItem.h"
#include "core/TLibrary.h"
#include "core/TSong.h"
#include "core/TStringListEx.h"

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
  void AddSong(const QString& category, const QString& subCategory, const TSongPtr& song, bool sort = false);
  // Files a song into sub-library 0 only, with the texts as given.
  void AddSongToAll(const QString& category, const QString& subCategory, const TSongPtr& song);
  // Takes a song out of its sub-library, "All" and AllSongs. Nothing changes
  // when the song is not filed under those categories (logged); false then.
  // freeSong says the library lets the song go (others may still hold it).
  bool RemoveSong(const QString& category, const QString& subCategory, const TSongPtr& song, bool freeSong);
  // Takes a song out of sub-library 0 only; false when it was not filed there.
  bool RemoveSongFromAll(const QString& category, const QString& subCategory, const TSongPtr& song);

  // --- Sub-libraries -------------------------------------------------------
  void ShowSubLibrary(int index, bool show);
  void ClearSubLibrary(int index);
  void RemoveSubLibrary(int index, bool freeSongs);
  void Clear(bool freeSongs);
  void SortLibrary();
  void SetSubLibrary(int index);
  int GetSelectedSubLibrary() const { return SelectedSubLibrary; }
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
  const QList<TSongPtr>& GetAllSongs() const { return AllSongs; }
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

  // --- State ------------------------------------------------------------
  TStringListEx<TLibrary*> SubLibraries;  // name -> sub-library, owned; "All" first
  TLibrary* CurrentLibrary = nullptr;
  int SelectedSubLibrary = -1;
  // Changed through the operations above; a song appended from outside is
  // found by GetSong too (its index is rebuilt when the count differs).
  QList<TSongPtr> AllSongs;
  QString UpdateArtist, UpdateAlbum, UpdateTitle;  // the song filed last
  int UpdateCount = 0;
  bool Toggling = false;

 private:
  void AfterSelectionMoved(TLibrary* library, bool byKey);
  TBrowseTreeView& view() const;
  QString RowKey(const QString& category, const QString& subCategory) const;
  TLibrary* AppendLibrary(const QString& name);
  // Deletes a filed row with its sub-items: out of the index now, out of Items
  // now or (deferred) at the next CompactRows.
  void DropRow(TLibrary* library, TQuivListItem* row, const QString& foldedKey, bool deferred);
  void CompactRows(TLibrary* library);
  bool RemoveFiled(TLibrary* library, const QString& rowKey, const QString& subKey, const TSongPtr& song,
                   bool deferCompaction);
  void ExpandSelectedRow(TLibrary* library, bool byKey);
  void CollapseExpandedRow(TLibrary* library);
  void ScrollToSelection(TLibrary* library, bool expandedAtTop);
  void RemoveFromAllSongs(const QSet<TSong*>& songs);

  // The file-name index of AllSongs: per file name the first song filed under
  // it and how many songs carry it. Kept up to date by filing and removal, and
  // rebuilt when a song was renamed meanwhile or AllSongs changed from outside.
  struct SongsOfFileName {
    TSongPtr first;
    int count = 0;
  };
  void IndexSong(const TSongPtr& song);
  void UnindexSong(const TSongPtr& song);
  void RebuildSongIndexLocked() const;
  void InvalidateSongIndexLocked() const;
  void CheckSongIndexCount();
  bool SongIndexCurrentLocked() const;

  TBrowseTreeView* view_ = nullptr;
  // Rows dropped by a bulk removal, deleted once Items no longer lists them.
  QSet<TQuivListItem*> droppedRows_;

  mutable std::mutex songIndexMutex_;
  mutable QHash<QString, SongsOfFileName> songsByFileName_;
  mutable bool songIndexValid_ = false;
  mutable quint64 songIndexRenames_ = 0;  // TSong::FileNameChanges() the index reflects
  mutable qsizetype songIndexCount_ = 0;  // songs the index counts
};
