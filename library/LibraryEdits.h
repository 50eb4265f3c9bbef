#pragma once
// The changes every part of the player makes to the library after it has
// been loaded: filing and removing one song, re-filing after a tag edit, the
// streaming sub-library, and moving song files to another library root with
// their companion files. The main window forwards its commands here.

#include <QString>
#include <QStringList>
#include <vector>

#include "core/TSong.h"

class LibraryEditPartners;
class LibraryTarget;

class LibraryEdits {
 public:
  // Both are kept by reference and must outlive the edits.
  LibraryEdits(LibraryTarget& library, LibraryEditPartners& partners);

  void InsertSong(const TSongPtr& song);
  // Never removes the song that plays; false, with nothing changed (logged),
  // for a song the library does not hold.
  bool RemoveSong(const TSongPtr& song);
  // Re-files a song whose tags changed, given the categories it had before
  // (for the log): the song itself is taken out wherever it is filed.
  void MoveSong(const QString& oldCategory, const QString& oldSubCategory, const TSongPtr& song);
  void AddSpotifyLibrary(const std::vector<TSongPtr>& songs);

  // Moves the song's file (and karaoke graphics; its own cover and thumbnail
  // are copied) from its root to targetFolder. reAdd files it again under
  // targetName. False when nothing was moved (logged), also for a song the
  // library does not hold.
  bool MoveSingleSong(const TSongPtr& song, const QStringList& rootFolders, const QString& targetName,
                      const QString& targetFolder, bool reAdd);
  // The move commands of the menus: the submenu position is the index of the
  // target among rootFolders (GetRootPaths with unchecked roots).
  int MoveSongsToOtherRoot(const std::vector<TSongPtr>& songs, const QStringList& rootFolders,
                           const QStringList& rootNames, int targetIndex);
  bool MoveSingleSongToOtherRoot(const TSongPtr& song, const QStringList& rootFolders,
                                 const QStringList& rootNames, int targetIndex);

 private:
  void categoriesOf(const TSong& song, QString& category, QString& subCategory) const;

  LibraryTarget& library_;
  LibraryEditPartners& partners_;
};
