#pragma once
// What the song editing commands reach in the main window: the song list and
// its selection, the library browser's selection, the queue's update bracket,
// the operator's boxes, balloons and file dialog, the two dialogs, the
// playback's history and the windows the commands open. The main window
// implements it; tests give their own.

#include <QImage>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <vector>

#include "core/TSong.h"

class TRenameFileForm;
class TTagEditorForm;

class SongEditWindow {
 public:
  virtual ~SongEditWindow() = default;

  // --- The song list and the library browser ---------------------------------
  // The song list's selected song, or none.
  virtual TSongPtr SelectedSong() = 0;
  // Every song the song list shows, in its order.
  virtual std::vector<TSongPtr> SongListSongs() = 0;
  // The browser selects the categories and the song list marks the song.
  virtual void ShowSongInLibrary(const TSongPtr& song, const QString& category, const QString& subCategory) = 0;
  // The browser selects the row holding the song and the song list marks it.
  virtual void SelectSongRow(const TSongPtr& song) = 0;
  // The browser's selection cleared: it chooses its current row again.
  virtual void ClearLibrarySelection() = 0;
  // Repaints after ratings or covers changed.
  virtual void RepaintSongList() = 0;
  virtual void RepaintLibrary() = 0;
  // Empties the song list and parks the browse cover window.
  virtual void ClearSongList() = 0;
  // The settings' song-preview switch, and the preview stream stopped and freed.
  virtual bool PreviewOn() = 0;
  virtual void FreePreview() = 0;
  // The queue repaints nothing between these two.
  virtual void BeginQueueUpdate() = 0;
  virtual void EndQueueUpdate() = 0;

  // --- The operator ---------------------------------------------------------
  // An error balloon at the queue for ms milliseconds, title and text as given.
  virtual void ShowErrorBalloon(const QString& title, const QString& text, int ms) = 0;
  // The Yes/No box; true only for Yes.
  virtual bool Confirm(const QString& question) = 0;
  // The cover picture file dialog; "" when cancelled.
  virtual QString ChooseCoverFile() = 0;
  // The control that had the focus before a dialog opened gets it back (the window visible).
  virtual void FocusBack() = 0;
  // Pops up the library's menu at the global position with one move item per root name.
  virtual void PopupLibraryMenu(const QStringList& rootNames, QPoint at) = 0;
  // Every library root, checked or not: folders and names in the same order.
  virtual QStringList RootPaths() = 0;
  virtual QStringList RootNames() = 0;

  // --- Dialogs and windows --------------------------------------------------
  virtual TTagEditorForm& TagEditor() = 0;
  virtual TRenameFileForm& RenameDialog() = 0;
  virtual void ShowDuplicatesFinder() = 0;
  // The web cover search, modal; then its chosen picture (null when none).
  virtual void FindCover(const QString& artist, const QString& keywords) = 0;
  virtual QImage FoundCover() = 0;

  // --- Playback ---------------------------------------------------------------
  // The song leaves the history of played songs and the played list.
  virtual void ForgetPlayedSong(const TSongPtr& song) = 0;
  // The playlist manager's library view reloads (ratings changed); not while closing.
  virtual void RefreshPlaylistManager() = 0;
};
