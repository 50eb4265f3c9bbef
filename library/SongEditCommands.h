#pragma once
// The operator's commands that change library songs and their files: edit
// the tags of the selected song or of the whole song list, rename a file,
// delete one song or all of the list, rate, add, find or remove cover art,
// move songs to another root, open the duplicates finder; and the library
// browser's and song list's events around them. The main window forwards its
// commands here under the same names.
//
// These commands touch the user's files and never lose one by mistake: the
// song that plays is never deleted, a file that cannot be deleted keeps its
// song, and a cover that cannot be stored leaves the old ones.

#include <QImage>
#include <QPoint>
#include <QString>
#include <vector>

#include "core/TSong.h"

class LibraryEditPartners;
class LibraryEdits;
class LibraryTarget;
class SongEditWindow;
class TCoverHandler;

class SongEditCommands {
 public:
  // The side a cover command works on: the song's own pictures, or its album's
  // (and every song of the song list).
  enum class CoverScope { SelectedSong, AllSongs };
  // What a pending web-cover choice applies to: none, all songs, the selected song.
  enum CoverFinderMode { kNoCoverPending = 0, kCoverForAllSongs = 1, kCoverForSelectedSong = 2 };
  // The thumbnail written beside a cover file is this size, stretched.
  static constexpr int kThumbnailSide = 400;

  // All are kept by reference and must outlive the commands.
  SongEditCommands(SongEditWindow& window, LibraryTarget& library, LibraryEdits& edits,
                   LibraryEditPartners& partners, TCoverHandler& covers);

  // --- Tags -------------------------------------------------------------------
  void menuChangeID3TagsClick();
  void EditID3Tagforallsongs1Click();
  void SelectSong(const TSongPtr& song);
  void RenameFile1Click();

  // --- Deleting ---------------------------------------------------------------
  void Delete1Click();
  void Deleteall1Click();

  // --- Ratings ----------------------------------------------------------------
  // A rating action: stars 0 (clear) to 5, only with the right-click menu option on.
  void songRatingClick(int stars);
  void SetRating(const TSongPtr& song, int stars);
  void ShowNotSupportedHint();

  // --- Covers -----------------------------------------------------------------
  void AddCoverArtClick();
  void FindCoverArtClick(CoverScope scope);
  // Stores picture as the song's (or its album's) cover, replacing the old ones.
  void SetCoverArt(const TSongPtr& song, const QImage& picture, bool allSongs);
  void RemovecoverartClick(CoverScope scope);
  // The tick's part: a pending web-cover choice, taken once.
  int CoverChoice() const { return coverFinderMode_; }
  void ClearCoverChoice() { coverFinderMode_ = kNoCoverPending; }
  void StoreChosenCover(bool allSongs);

  // --- The lists' events and the moves -----------------------------------------
  void QuivLibraryControlCollapse();
  // The browser's mouse release at a global position: a right click pops up its menu.
  void QuivLibraryControlMouseUp(Qt::MouseButton button, QPoint globalAt);
  // An item of the library menu's "Move to other root": the root at that position.
  void MoveToOtherRootClick(int position);
  void Findduplicates1Click();

 private:
  std::vector<TSongPtr> tagCapableSongs();
  void showSongInLibrary(const TSongPtr& song);
  // Deletes the song's file and takes it out of history, queue and library;
  // false, with everything kept, for the playing song or a file that stays.
  bool deleteSong(const TSongPtr& song, const QString& caller);
  void removeCoverArt(CoverScope scope, const TSongPtr& song);
  bool storeCoverFiles(const TSongPtr& song, bool allSongs, const QByteArray& cover, const QByteArray& thumb);

  SongEditWindow& window_;
  LibraryTarget& library_;
  LibraryEdits& edits_;
  LibraryEditPartners& partners_;
  TCoverHandler& covers_;
  TSongPtr coverFinderSong_;
  int coverFinderMode_ = kNoCoverPending;
};
