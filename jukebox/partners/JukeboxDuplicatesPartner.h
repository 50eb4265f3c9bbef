#pragma once
// The running player as the duplicates finder sees it: the library's songs
// and play counts, the playing song, and the library edits. Owned by the
// jukebox with its player, given to the factory's finder when it opens.

#include "library/DuplicatesPartner.h"

class LibraryEditPartners;
class LibraryViews;
class MainLibrary;
class Player;

class JukeboxDuplicatesPartner : public DuplicatesPartner {
 public:
  // All outlive this. edits: the library file is written as an edit writes it.
  JukeboxDuplicatesPartner(MainLibrary& library, Player& player, LibraryViews& views,
                           LibraryEditPartners& edits)
      : library_(library), player_(player), views_(views), edits_(edits) {}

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
  MainLibrary& library_;
  Player& player_;
  LibraryViews& views_;
  LibraryEditPartners& edits_;
};
