/*
 * Serves the duplicates finder by passing its questions to the library, the views and the player,
 * and its changes to the library's edits. Removing or moving a song does not write the library
 * file here: ExportLibrary is a call of its own. The same holds for sorting and for the update
 * bracket around a batch of changes.
 */
#include "jukebox/partners/JukeboxDuplicatesPartner.h"

#include "controls/TBrowseTree.h"
#include "library/BrowseTreeTarget.h"
#include "library/LibraryEditPartners.h"
#include "library/LibraryEdits.h"
#include "library/LibraryViews.h"
#include "library/MainLibrary.h"
#include "playback/Player.h"
#include "playback/SongStart.h"

std::vector<TSongPtr> JukeboxDuplicatesPartner::AllSongs() { return library_.Target().GetAllSongs(); }

int JukeboxDuplicatesPartner::VisibleSongCount() { return library_.Tree().GetVisibleSongCount(); }

// Points at the views' own index, not a copy, so it is never null and must not be deleted by the
// finder.
PlayCountIndex* JukeboxDuplicatesPartner::PlayCounts() { return &views_.PlayCounts(); }

bool JukeboxDuplicatesPartner::IsCurrentSong(const TSongPtr& song) {
  return player_.Start().CurrentSong() == song;
}

bool JukeboxDuplicatesPartner::RemoveSong(const TSongPtr& song) { return library_.Edits().RemoveSong(song); }

QStringList JukeboxDuplicatesPartner::RootPaths() { return library_.Roots().GetRootPaths(true); }

// Not filed again: the surplus copy leaves the library.
bool JukeboxDuplicatesPartner::MoveSingleSong(const TSongPtr& song, const QStringList& rootFolders,
                                              const QString& targetName, const QString& targetFolder) {
  // The last argument, false, is what keeps the moved song from being filed again.
  return library_.Edits().MoveSingleSong(song, rootFolders, targetName, targetFolder, false);
}

// Each call needs its EndLibraryUpdate; nothing here closes the bracket if the finder leaves
// early.
void JukeboxDuplicatesPartner::BeginLibraryUpdate() { library_.Target().BeginUpdate(); }

void JukeboxDuplicatesPartner::EndLibraryUpdate() { library_.Target().EndUpdate(); }

void JukeboxDuplicatesPartner::SortLibrary() { library_.Target().SortLibrary(); }

// Written as an edit writes it; the playlist manager's view is refilled.
void JukeboxDuplicatesPartner::ExportLibrary() { edits_.ExportLibrary(); }
