#pragma once
// The main window as the song editing commands reach it: its song list,
// library browser and queue, the balloon, boxes and file dialog, the two
// dialogs from the object factory, the playback's history and the windows
// the commands open. Owned by the window, made with its commands; the window's
// own steps run through its public commands.

#include "library/SongEditWindow.h"

class DuplicatesPartner;
class Player;
class QMenu;
class TagEditorPartner;
class TMainForm;
class TQuivLibraryControl;
class TQuivSongControl;
class TSettingsForm;

class MainFormSongEditWindow : public SongEditWindow {
 public:
  // All outlive this. moveMenu: the library menu's "Move to other root" submenu, refilled at each pop-up.
  MainFormSongEditWindow(TMainForm& window, TQuivLibraryControl& browser, TQuivSongControl& songs,
                         Player& player, TSettingsForm& settings, TagEditorPartner& tagEditorPartner,
                         DuplicatesPartner& duplicatesPartner, QMenu& libraryMenu, QMenu& moveMenu)
      : window_(window),
        browser_(browser),
        songs_(songs),
        player_(player),
        settings_(settings),
        tagEditorPartner_(tagEditorPartner),
        duplicatesPartner_(duplicatesPartner),
        libraryMenu_(libraryMenu),
        moveMenu_(moveMenu) {}

  TSongPtr SelectedSong() override;
  std::vector<TSongPtr> SongListSongs() override;
  void ShowSongInLibrary(const TSongPtr& song, const QString& category, const QString& subCategory) override;
  void SelectSongRow(const TSongPtr& song) override;
  void ClearLibrarySelection() override;
  void RepaintSongList() override;
  void RepaintLibrary() override;
  void ClearSongList() override;
  bool PreviewOn() override;
  void FreePreview() override;
  void BeginQueueUpdate() override;
  void EndQueueUpdate() override;

  void ShowErrorBalloon(const QString& title, const QString& text, int ms) override;
  bool Confirm(const QString& question) override;
  QString ChooseCoverFile() override;
  void FocusBack() override;
  void PopupLibraryMenu(const QStringList& rootNames, QPoint at) override;
  QStringList RootPaths() override;
  QStringList RootNames() override;

  TTagEditorForm& TagEditor() override;
  TRenameFileForm& RenameDialog() override;
  void ShowDuplicatesFinder() override;
  void FindCover(const QString& artist, const QString& keywords) override;
  QImage FoundCover() override;

  void ForgetPlayedSong(const TSongPtr& song) override;
  void RefreshPlaylistManager() override;

 private:
  TMainForm& window_;
  TQuivLibraryControl& browser_;
  TQuivSongControl& songs_;
  Player& player_;
  TSettingsForm& settings_;
  TagEditorPartner& tagEditorPartner_;
  DuplicatesPartner& duplicatesPartner_;
  QMenu& libraryMenu_;
  QMenu& moveMenu_;
};
