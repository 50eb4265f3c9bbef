/*
 * Answers the playlist manager by reaching through the main window at the moment of each call.
 * Song lookups and moves go to its library, browser and song controls, the pre-listen goes to its
 * player, and hints go to its one balloon. The window reference is the only thing kept here, so
 * nothing has to be refreshed when songs or roots change. Showing a balloon is the one call with
 * steps of its own, since it borrows a setting of the shared balloon.
 */
#include "mainwindow/MainFormPlaylistLibraryPartner.h"

#include <limits>

#include "controls/TQuivLibraryControl.h"
#include "controls/TQuivSongControl.h"
#include "core/TQuivFactory.h"
#include "library/BrowseTreeTarget.h"
#include "library/LibraryEdits.h"
#include "library/MainLibrary.h"
#include "mainwindow/TMainForm.h"
#include "playback/PlayControl.h"
#include "playback/Player.h"
#include "settings/TSettingsForm.h"

namespace {
constexpr int kBalloonWidth = 300;
}

bool MainFormPlaylistLibraryPartner::HasAllLibrary() {
  return form_.Library().Tree().GetLibraries().Count() > 0;
}

std::vector<TSongPtr> MainFormPlaylistLibraryPartner::AllSongs() { return form_.Library().Target().GetAllSongs(); }

QList<TSongPtr> MainFormPlaylistLibraryPartner::FindSongsMatching(const QString& text) {
  QList<TSongPtr> songs;
  // The browser fills the list passed last; it starts empty, so a search that adds nothing returns
  // an empty list.
  form_.libraryControl()->FindSongsMatching(false, text, songs);
  return songs;
}

// Points into the song control, which keeps the index: the caller must not delete it.
PlayCountIndex* MainFormPlaylistLibraryPartner::PlayCounts() { return &form_.songControl()->PlayCounts(); }

void MainFormPlaylistLibraryPartner::SetRating(const TSongPtr& song, int stars) { form_.SetRating(song, stars); }

QStringList MainFormPlaylistLibraryPartner::RootNames() { return form_.Library().Roots().GetRootNames(true); }

void MainFormPlaylistLibraryPartner::MoveSongsToOtherRoot(const std::vector<TSongPtr>& songs, int rootIndex) {
  MainLibrary& library = form_.Library();
  // Paths and names are fetched with the same flag as in RootNames, so an index into that list,
  // say 2, means the same root here.
  library.Edits().MoveSongsToOtherRoot(songs, library.Roots().GetRootPaths(true), library.Roots().GetRootNames(true),
                                       rootIndex);
}

bool MainFormPlaylistLibraryPartner::PreviewOn() { return GetFactory()->GetSettingsForm()->PreviewOn(); }

void MainFormPlaylistLibraryPartner::StartPreview(const TSongPtr& song) {
  form_.Player().Control().StartSongPreview(song);
}

void MainFormPlaylistLibraryPartner::StopPreview() { form_.Player().Control().StopSongPreview(); }

// The balloon points at the middle of the anchor's lower edge.
void MainFormPlaylistLibraryPartner::ShowBalloon(TBalloonHint::Kind kind, const QString& title, const QString& text,
                                                 QWidget* anchor, TBalloonHint::Arrow arrow, int durationMs) {
  TBalloonHint* balloon = form_.HintBalloon();
  // Without a balloon the hint is dropped silently.
  if (!balloon) return;
  // The duration holds for this balloon only; the window's other balloons keep theirs.
  const int usual = balloon->Duration();
  // 5000 stays 5000; 0 or a negative value becomes 2147483647 ms, nearly 25 days, so in effect the
  // balloon stays until it is closed.
  balloon->SetDuration(durationMs > 0 ? durationMs : std::numeric_limits<int>::max());
  // An anchor 200 wide and 30 high gives left 100 and top 30; without an anchor both are 0.
  const int left = anchor ? anchor->width() / 2 : 0;
  const int top = anchor ? anchor->height() : 0;
  balloon->ShowTextHintBalloon(kind, title, text, kBalloonWidth, left, top, anchor, arrow);
  // Put back right after the show call, which relies on the balloon taking up its duration during
  // that call.
  balloon->SetDuration(usual);
}

void MainFormPlaylistLibraryPartner::CloseBalloons() {
  if (TBalloonHint* balloon = form_.HintBalloon()) balloon->CloseHintBalloons();
}
