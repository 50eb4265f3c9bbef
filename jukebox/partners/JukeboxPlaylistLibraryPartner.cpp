/*
 * Gives the playlist manager the library's songs, its rating and move commands, the pre-listen and
 * the window's balloon. Most calls go straight to the part that does the work. ShowBalloon does
 * more: it borrows the window's one balloon, changes its duration for a single showing and puts
 * the old value back.
 */
#include "jukebox/partners/JukeboxPlaylistLibraryPartner.h"

#include <limits>

#include "controls/TBrowseTree.h"
#include "library/BrowseTreeTarget.h"
#include "library/LibraryEdits.h"
#include "library/LibraryViews.h"
#include "library/LibraryWindow.h"
#include "library/MainLibrary.h"
#include "library/SongEditCommands.h"
#include "playback/PlayControl.h"
#include "playback/Player.h"
#include "settings/TSettingsForm.h"

namespace {
constexpr int kBalloonWidth = 300;
}

bool JukeboxPlaylistLibraryPartner::HasAllLibrary() { return library_.Tree().GetLibraries().Count() > 0; }

std::vector<TSongPtr> JukeboxPlaylistLibraryPartner::AllSongs() { return library_.Target().GetAllSongs(); }

QList<TSongPtr> JukeboxPlaylistLibraryPartner::FindSongsMatching(const QString& text) {
  return views_.FindSongsMatching(text);
}

// The index stays the views' own; the caller gets its address, never null.
PlayCountIndex* JukeboxPlaylistLibraryPartner::PlayCounts() { return &views_.PlayCounts(); }

void JukeboxPlaylistLibraryPartner::SetRating(const TSongPtr& song, int stars) {
  songEdits_.SetRating(song, stars);
}

QStringList JukeboxPlaylistLibraryPartner::RootNames() { return library_.Roots().GetRootNames(true); }

void JukeboxPlaylistLibraryPartner::MoveSongsToOtherRoot(const std::vector<TSongPtr>& songs, int rootIndex) {
  // rootIndex counts in the lists as built here. RootNames asks for the names with the same
  // argument, so an index picked from its answer fits as long as the roots have not changed in
  // between.
  library_.Edits().MoveSongsToOtherRoot(songs, library_.Roots().GetRootPaths(true),
                                        library_.Roots().GetRootNames(true), rootIndex);
}

bool JukeboxPlaylistLibraryPartner::PreviewOn() { return settings_.PreviewOn(); }

void JukeboxPlaylistLibraryPartner::StartPreview(const TSongPtr& song) {
  player_.Control().StartSongPreview(song);
}

void JukeboxPlaylistLibraryPartner::StopPreview() { player_.Control().StopSongPreview(); }

// The balloon points at the middle of the anchor's lower edge.
void JukeboxPlaylistLibraryPartner::ShowBalloon(TBalloonHint::Kind kind, const QString& title,
                                                const QString& text, QWidget* anchor,
                                                TBalloonHint::Arrow arrow, int durationMs) {
  // The window may have no balloon; the check comes before the duration is touched, so there is
  // then nothing to put back.
  TBalloonHint* balloon = window_.HintBalloon();
  if (!balloon) return;
  // The duration holds for this balloon only; the window's other balloons keep theirs.
  const int usual = balloon->Duration();
  // Zero or a negative duration becomes the largest int, about 24.8 days in milliseconds, so the
  // balloon in effect stays until closed; 5000 is passed on as 5000.
  balloon->SetDuration(durationMs > 0 ? durationMs : std::numeric_limits<int>::max());
  // An anchor 120 wide and 30 high gives the point (60, 30); without an anchor it is (0, 0).
  const int left = anchor ? anchor->width() / 2 : 0;
  const int top = anchor ? anchor->height() : 0;
  balloon->ShowTextHintBalloon(kind, title, text, kBalloonWidth, left, top, anchor, arrow);
  // Put back only after the balloon is shown, since the showing is what the changed duration is
  // for.
  balloon->SetDuration(usual);
}

void JukeboxPlaylistLibraryPartner::CloseBalloons() {
  if (TBalloonHint* balloon = window_.HintBalloon()) balloon->CloseHintBalloons();
}
