#pragma once
// The running player as the duplicates finder sees it: the library's songs
// and play counts, the playing song, and the library edits of the main
// window. Owned by the window, given to the factory's finder when it opens.

#include "library/DuplicatesPartner.h"

class TMainForm;

class MainFormDuplicatesPartner : public DuplicatesPartner {
 public:
  explicit MainFormDuplicatesPartner(TMainForm& form) : form_(form) {}

  std::vector<TSongPtr> AllSongs() override;
  int VisibleSongCount() override;
  PlayCountIndex* PlayCounts() override;
  bool IsCurrentSong(const TSongPtr& song) override;
  bool RemoveSong(const TSongPtr& song) override;
  QStringList RootPaths() override;
  bool MoveSingleSong(const TSongPtr& song, const QStringList& rootFolders, const QString& targetName,
                      const QString& targetFolder) override;
  void BeginLibraryUpdate() override;
  void EndLibraryUpdate() override;
  void SortLibrary() override;
  void ExportLibrary() override;

 private:
  TMainForm& form_;
};
