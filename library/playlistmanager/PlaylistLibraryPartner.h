#pragma once
// What the playlist manager's library half reaches outside its window: the
// library's songs, the play counts it shows, the rating and move commands of
// the main window, the pre-listen and the main window's balloon hints. The
// main window implements it; until it attaches, the half knows no library.

#include <QList>
#include <QString>
#include <QStringList>
#include <vector>

#include "controls/TBalloonHint.h"
#include "core/TSong.h"

class PlayCountIndex;
class QWidget;

class PlaylistLibraryPartner {
 public:
  virtual ~PlaylistLibraryPartner() = default;

  // --- The library -------------------------------------------------------------
  // Whether the library has its "All" view; without it there is nothing to list.
  virtual bool HasAllLibrary() = 0;
  // The songs of the "All" view, taken on the GUI thread: a fill works on this copy.
  virtual std::vector<TSongPtr> AllSongs() = 0;
  // The songs of the "All" view whose title, artist, album, genre or year hold
  // text, ignoring case.
  virtual QList<TSongPtr> FindSongsMatching(const QString& text) = 0;
  // The play counts by path, for the popularity column; null while there are none.
  virtual PlayCountIndex* PlayCounts() = 0;

  // --- The main window's commands ------------------------------------------------
  // Writes the rating into the song's file; a file type without ratings gets
  // the main window's not-supported hint.
  virtual void SetRating(const TSongPtr& song, int stars) = 0;
  // Every library root's name, checked or not, in the order of the roots.
  virtual QStringList RootNames() = 0;
  // Asks for confirmation, then moves the songs' files to the root at that
  // index of RootNames(); the library file is written with a refresh request.
  virtual void MoveSongsToOtherRoot(const std::vector<TSongPtr>& songs, int rootIndex) = 0;

  // --- The pre-listen ----------------------------------------------------------------
  // The settings' song-preview switch.
  virtual bool PreviewOn() = 0;
  // Plays the song on the preview device with the current equaliser, ending any pre-listen first.
  virtual void StartPreview(const TSongPtr& song) = 0;
  virtual void StopPreview() = 0;

  // --- The main window's balloon ------------------------------------------------------
  // Shows a balloon pointing at anchor; durationMs 0 keeps it until it is closed.
  virtual void ShowBalloon(TBalloonHint::Kind kind, const QString& title, const QString& text,
                           QWidget* anchor, TBalloonHint::Arrow arrow, int durationMs) = 0;
  virtual void CloseBalloons() = 0;
};
