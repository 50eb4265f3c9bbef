/*
 * Lets the song editing commands run without a main window. Questions are answered from members
 * the test fills in beforehand, and actions leave counters or lists to inspect afterwards. Most
 * actions change nothing else: ClearSongList, for one, is counted while songList keeps its songs.
 * ForgetPlayedSong does alter its lists, so a test can look at the result directly.
 */
#pragma once
// The main window as the song editing commands see it, recording every call:
// the song list and its selection are plain members, the dialogs real ones.

#include <QImage>
#include <QList>
#include <QStringList>
#include <vector>

#include "library/SongEditWindow.h"
#include "library/TRenameFileForm.h"
#include "library/TTagEditorForm.h"

class FakeSongEditWindow : public SongEditWindow {
 public:
  struct Balloon {
    QString title, text;
    int ms = 0;
  };
  struct Shown {
    TSongPtr song;
    QString category, subCategory;
  };

  TSongPtr SelectedSong() override { return selected; }
  std::vector<TSongPtr> SongListSongs() override { return songList; }
  void ShowSongInLibrary(const TSongPtr& song, const QString& category, const QString& subCategory) override {
    shown.push_back({song, category, subCategory});
  }
  void SelectSongRow(const TSongPtr& song) override { selectedRows.push_back(song); }
  void ClearLibrarySelection() override { ++selectionClears; }
  void RepaintSongList() override { ++songListRepaints; }
  void RepaintLibrary() override { ++libraryRepaints; }
  void ClearSongList() override { ++songListClears; }
  bool PreviewOn() override { return previewOn; }
  void FreePreview() override { ++previewsFreed; }
  // Begin and End share one counter, so an update left open shows as a depth other than 0.
  void BeginQueueUpdate() override { ++queueUpdateDepth; }
  void EndQueueUpdate() override { --queueUpdateDepth; }

  void ShowErrorBalloon(const QString& title, const QString& text, int ms) override {
    balloons.push_back({title, text, ms});
  }
  // The question is kept whatever the answer, so a test can also check what was asked before a
  // refusal.
  bool Confirm(const QString& question) override {
    questions << question;
    return answerYes;
  }
  QString ChooseCoverFile() override { return coverFile; }
  void FocusBack() override { ++focusBacks; }
  void PopupLibraryMenu(const QStringList& rootNames, QPoint at) override {
    // Only the latest menu's roots and position are kept, while menuPopups counts them all.
    menuRoots = rootNames;
    menuAt = at;
    ++menuPopups;
  }
  QStringList RootPaths() override { return rootPaths; }
  QStringList RootNames() override { return rootNames; }

  // Each call counts as a request. A test that fills in the form through the tagEditor member
  // leaves the count alone.
  TTagEditorForm& TagEditor() override {
    ++tagEditorRequests;
    return tagEditor;
  }
  TRenameFileForm& RenameDialog() override { return renameDialog; }
  void ShowDuplicatesFinder() override { ++duplicatesShown; }
  void FindCover(const QString& artist, const QString& keywords) override {
    coverSearches << artist + QStringLiteral("/") + keywords;
  }
  QImage FoundCover() override { return foundCover; }

  void ForgetPlayedSong(const TSongPtr& song) override {
    // Every occurrence goes, so a song played several times leaves no entry behind in either list.
    history.removeAll(song);
    played.removeAll(song);
  }
  void RefreshPlaylistManager() override { ++playlistRefreshes; }

  // What the window holds.
  TSongPtr selected;
  std::vector<TSongPtr> songList;
  QList<TSongPtr> history, played;
  bool previewOn = false;
  bool answerYes = true;
  QString coverFile;
  QImage foundCover;
  QStringList rootPaths, rootNames;
  TTagEditorForm tagEditor;
  TRenameFileForm renameDialog;

  // What the commands did.
  std::vector<Balloon> balloons;
  std::vector<Shown> shown;
  std::vector<TSongPtr> selectedRows;
  QStringList questions, coverSearches, menuRoots;
  QPoint menuAt;
  int selectionClears = 0, songListRepaints = 0, libraryRepaints = 0, songListClears = 0, previewsFreed = 0;
  int queueUpdateDepth = 0, focusBacks = 0, menuPopups = 0, tagEditorRequests = 0, duplicatesShown = 0;
  int playlistRefreshes = 0;
};
