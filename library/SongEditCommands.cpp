/*
 * Commands that work on songs take them from the window, have the tag editor, the rename dialog or
 * the file system make the change, and then bring the library and the lists up to date. Where the
 * library is sorted again, that happens inside a LibraryUpdateBracket, and a song to be shown is
 * shown only after the bracket has closed. Both delete commands go through deleteSong, and a
 * rating click ends in SetRating. The song lookups can come back null or empty, so they are
 * checked before use.
 */
#include "library/SongEditCommands.h"

#include <QFile>
#include <QFileInfo>
#include <exception>

#include "core/OptionCaptions.h"
#include "core/OptionFlags.h"
#include "core/Translator.h"
#include "library/LibraryCategories.h"
#include "library/LibraryEditPartners.h"
#include "library/LibraryEdits.h"
#include "library/LibraryTarget.h"
#include "library/LibraryUpdateBracket.h"
#include "library/SongEditWindow.h"
#include "library/TRenameFileForm.h"
#include "library/TTagEditorForm.h"
#include "library/TagAccess.h"
#include "platform/log/Log.h"

namespace {
// In milliseconds, so 20 seconds; the refusals for tags and for ratings share it.
constexpr int kTagBalloonMs = 20000;
}  // namespace

SongEditCommands::SongEditCommands(SongEditWindow& window, LibraryTarget& library, LibraryEdits& edits,
                                   LibraryEditPartners& partners, TCoverHandler& covers)
    : window_(window), library_(library), edits_(edits), partners_(partners), covers_(covers) {}

// The categories are worked out afresh from the song and the current sort mode, so a call after an
// edit or a rename looks where the song belongs now. song is dereferenced here and must not be
// null.
void SongEditCommands::showSongInLibrary(const TSongPtr& song) {
  QString category, subCategory;
  GetCategories(partners_.SortMode(), category, subCategory, *song);
  window_.ShowSongInLibrary(song, category, subCategory);
}

// --- Tags ---------------------------------------------------------------------

void SongEditCommands::menuChangeID3TagsClick() {
  Log::MethodScope scope(QStringLiteral("menuChangeID3TagsClick"));
  const TSongPtr song = window_.SelectedSong();
  if (!song) return;
  const QString extension = song->GetExtension();
  if (!IsTagCapableExtension(extension)) {
    window_.ShowErrorBalloon(Translate(QStringLiteral("Change ID3 tags")),
                             Translate(QStringLiteral("You cannot change ID3 tags on files of type")) +
                                 QStringLiteral("<") + extension + QStringLiteral(">"),
                             kTagBalloonMs);
    return;
  }
  TTagEditorForm& editor = window_.TagEditor();
  {
    LibraryUpdateBracket update(library_);
    editor.SetSong(song, true);
    // Without tags the library files by paths, which an edit does not change.
    if (!editor.Cancelled() && partners_.UseTags()) {
      library_.SortLibrary();
      partners_.ExportLibrary();
    }
  }
  // The browser chose its row again as the update ended: the song stays the one marked.
  showSongInLibrary(song);
}

// Keeps the song list's order, which decides the song the editor opens with (the first) and the
// one shown at the end (the last). Null entries and other file types are dropped without a
// message, so the result may be empty: check that before taking front() or back().
std::vector<TSongPtr> SongEditCommands::tagCapableSongs() {
  std::vector<TSongPtr> kept;
  for (const TSongPtr& song : window_.SongListSongs()) {
    if (song && IsTagCapableExtension(song->GetExtension())) kept.push_back(song);
  }
  return kept;
}

void SongEditCommands::EditID3Tagforallsongs1Click() {
  Log::MethodScope scope(QStringLiteral("EditID3Tagforallsongs1Click"));
  const std::vector<TSongPtr> songs = tagCapableSongs();
  if (songs.empty()) return;
  TTagEditorForm& editor = window_.TagEditor();
  {
    // The bracket is a local object, so the return on Cancel below ends the update too, while
    // sorting and exporting are skipped.
    LibraryUpdateBracket update(library_);
    editor.SetSong(songs.front(), false);
    if (editor.Cancelled()) return;
    // The first song took the fields by OK; the others get the same ones.
    for (size_t i = 1; i < songs.size(); ++i) {
      // The editor keeps its fields while its target changes, and the store button's own handler
      // then runs for that target. With three songs, SetSong serves the first and this loop runs
      // twice.
      editor.SetTargetSong(songs[i]);
      editor.StoreTagsButtonClick();
    }
    library_.SortLibrary();
    partners_.ExportLibrary();
  }
  showSongInLibrary(songs.back());
}

void SongEditCommands::SelectSong(const TSongPtr& song) {
  Log::MethodScope scope(QStringLiteral("SelectSong"));
  if (song) window_.SelectSongRow(song);
}

void SongEditCommands::RenameFile1Click() {
  Log::MethodScope scope(QStringLiteral("RenameFile1Click"));
  // Taken before the dialog opens and held until the end, so the browser goes back to this song
  // whatever is selected by then. The dialog's result is not asked for: focus and row are restored
  // after a cancel as well.
  const TSongPtr song = window_.SelectedSong();
  if (!song) return;
  TRenameFileForm& dialog = window_.RenameDialog();
  dialog.SetSong(song);
  dialog.exec();
  window_.FocusBack();
  showSongInLibrary(song);
}

// --- Deleting -----------------------------------------------------------------

bool SongEditCommands::deleteSong(const TSongPtr& song, const QString& caller) {
  const QString path = song->GetFileName();
  // The engine still reads the playing file: it stays, and so does its song.
  if (partners_.IsCurrentSong(song)) {
    Log::message(caller + QStringLiteral(": <") + path + QStringLiteral("> plays - not deleted"));
    return false;
  }
  QFile file(path);
  // A file that is already gone counts as deleted: remove() is not tried, and the song still
  // leaves the library. Only a file that exists and cannot be removed stops here.
  if (file.exists() && !file.remove()) {
    Log::error(QStringLiteral("Unable to delete file <") + path + QStringLiteral(">: ") + file.errorString());
    return false;
  }
  // The song is forgotten only after its file is gone; done earlier, a failed removal would leave
  // a file on disk with no song for it.
  window_.ForgetPlayedSong(song);
  edits_.RemoveSong(song);
  return true;
}

void SongEditCommands::Delete1Click() {
  Log::MethodScope scope(QStringLiteral("Delete1Click"));
  if (!window_.Confirm(Translate(QStringLiteral("Do you really want to delete this song?")))) return;
  const TSongPtr song = window_.SelectedSong();
  if (!song) return;
  if (!deleteSong(song, QStringLiteral("Delete1Click"))) return;
  // Reached only after a real deletion: a refused one leaves the selection and the exported
  // library as they were.
  window_.ClearLibrarySelection();
  partners_.ExportLibrary();
}

void SongEditCommands::Deleteall1Click() {
  Log::MethodScope scope(QStringLiteral("Deleteall1Click"));
  if (!window_.Confirm(Translate(QStringLiteral("Do you really want to delete the songs?")))) return;
  // A copy: the list the songs came from changes as they go.
  const std::vector<TSongPtr> songs = window_.SongListSongs();
  if (songs.empty()) return;
  window_.ClearLibrarySelection();
  {
    LibraryUpdateBracket update(library_);
    for (const TSongPtr& song : songs) {
      if (!song) continue;
      // Caught inside the loop, so one failing song does not keep the rest from being deleted. The
      // result of deleteSong is not needed: it has logged its refusals itself, and the loop goes
      // on.
      try {
        deleteSong(song, QStringLiteral("Deleteall1Click"));
      } catch (const std::exception& error) {
        Log::error(QStringLiteral("Unable to delete file <") + song->GetFileName() + QStringLiteral(">: ") +
                   QString::fromUtf8(error.what()));
      }
    }
    // Sorted once for the whole batch rather than after each song; the export waits until the
    // update has ended.
    library_.SortLibrary();
  }
  partners_.ExportLibrary();
}

// --- Ratings ------------------------------------------------------------------

void SongEditCommands::songRatingClick(int stars) {
  Log::MethodScope scope(QStringLiteral("songRatingClick"));
  if (!OptionFlags::isPropertyOn(OptionCaption::kShowRightClickMenu)) return;
  // A missing selection is left to SetRating, which returns on null; the playlist manager is
  // refreshed in either case.
  SetRating(window_.SelectedSong(), stars);
  window_.RefreshPlaylistManager();
}

void SongEditCommands::SetRating(const TSongPtr& song, int stars) {
  Log::MethodScope scope(QStringLiteral("SetRating"));
  if (!song) return;
  // Ratings live in ID3v2 tags.
  if (!IsId3v2Extension(song->GetExtension())) {
    ShowNotSupportedHint();
    return;
  }
  WriteRatingTag(*song, stars);
  window_.RepaintSongList();
}

void SongEditCommands::ShowNotSupportedHint() {
  Log::MethodScope scope(QStringLiteral("ShowNotSupportedHint"));
  window_.ShowErrorBalloon(Translate(QStringLiteral("Change ratings")),
                           Translate(QStringLiteral("You cannot change ratings on this file type")),
                           kTagBalloonMs);
}

// --- The lists' events and the moves -------------------------------------------

void SongEditCommands::QuivLibraryControlCollapse() {
  Log::MethodScope scope(QStringLiteral("QuivLibraryControlCollapse"));
  // Only the preview depends on being shown; the song list is emptied either way.
  if (window_.PreviewOn()) window_.FreePreview();
  window_.ClearSongList();
}

void SongEditCommands::QuivLibraryControlMouseUp(Qt::MouseButton button, QPoint globalAt) {
  Log::MethodScope scope(QStringLiteral("QuivLibraryControlMouseUp"));
  if (button != Qt::RightButton || !OptionFlags::isPropertyOn(OptionCaption::kEnableDeselectAllMenu)) return;
  if (window_.SongListSongs().empty()) return;
  // MoveToOtherRootClick reads RootNames() again, so an item's position in this menu picks the
  // same root only while the roots stay unchanged.
  window_.PopupLibraryMenu(window_.RootNames(), globalAt);
}

void SongEditCommands::MoveToOtherRootClick(int position) {
  Log::MethodScope scope(QStringLiteral("MoveToOtherRootClick"));
  if (position < 0) return;
  // The whole song list moves, not just the selected song.
  const std::vector<TSongPtr> songs = window_.SongListSongs();
  if (songs.empty()) return;
  edits_.MoveSongsToOtherRoot(songs, window_.RootPaths(), window_.RootNames(), position);
}

void SongEditCommands::Findduplicates1Click() {
  Log::MethodScope scope(QStringLiteral("Findduplicates1Click"));
  window_.ShowDuplicatesFinder();
}
