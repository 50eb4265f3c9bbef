#pragma once
// The main window's lists and pieces as the library's partners reach them: the
// library browser, the song list, the queue, the browse cover window, the
// balloon, the playlist manager and the one-second tick. Owned by the window,
// made before the partners and kept as long.

#include "library/LibraryViews.h"
#include "library/LibraryWindow.h"

class TMainForm;

class MainFormLibraryViews : public LibraryViews, public LibraryWindow {
 public:
  // Through the window's public commands only; the window outlives this.
  explicit MainFormLibraryViews(TMainForm& window) : window_(window) {}

  void StopCoverReader() override;
  void BeginBrowserUpdate() override;
  void EndBrowserUpdate() override;
  void ClearSongList() override;
  void SelectSong(const TSongPtr& song) override;
  QList<TSongPtr> FindSongsMatching(const QString& text) override;
  std::optional<QList<TSongPtr>> RandomAlbum(bool inShown) override;
  TSongPtr RandomSong(bool inShown) override;
  TSongPtr RandomMovie(bool inShown) override;
  PlayCountIndex& PlayCounts() override;
  void ShowPreviewButtons(bool on) override;
  void RepaintLists() override;

  void ShowQueueHint(const QString& title, const QString& text, const QString& image, qint64 ms) override;
  TBalloonHint* HintBalloon() const override;
  TPlaylistManagerForm* PlaylistManager() override;
  bool StopTick() override;
  void RestoreTick(bool wasRunning) override;

 private:
  TMainForm& window_;
};
