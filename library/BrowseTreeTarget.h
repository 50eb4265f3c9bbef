#pragma once
// Binds the library's logic (import, scans, edits, the library file) to a
// list control's browse tree.

#include "library/LibraryTarget.h"

class TBrowseTree;
class TBrowseTreeView;
class TQuivListControl;

class BrowseTreeTarget : public LibraryTarget {
 public:
  // A bare tree, without a control around it.
  explicit BrowseTreeTarget(TBrowseTree& tree);
  // The tree of a control, with its update brackets and cover switch.
  explicit BrowseTreeTarget(TQuivListControl& control);

  void PrepareLayout(bool showSubItems, bool showCovers, bool grouped) override;
  int AddSubLibrary(const QString& name, int index) override;
  void AddSong(const QString& category, const QString& subCategory, const TSongPtr& song, bool sort) override;
  void ExpectSongs(qsizetype songs) override;
  void BeginFiling(int songs) override;
  void EndFiling() override;
  void FileSongs(const QString& category, const QString& subCategory, std::span<TSongPtr> songs) override;
  bool RemoveSong(const QString& category, const QString& subCategory, const TSongPtr& song,
                  bool freeSong) override;
  bool HoldsSong(const TSongPtr& song) const override;
  TSongPtr GetSong(const QString& fileName) const override;
  std::vector<TSongPtr> GetAllSongs() const override;
  void BeginUpdate() override;
  void EndUpdate() override;
  void SortLibrary() override;
  void ShowSubLibrary(int index, bool show) override;
  void SelectFirstRow() override;
  int SubLibraryCount() const override;
  std::vector<const TSong*> SongsForExport() const override;

 private:
  TBrowseTree& tree_;
  TBrowseTreeView* view_ = nullptr;
  TQuivListControl* control_ = nullptr;
};
