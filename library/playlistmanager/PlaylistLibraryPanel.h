#pragma once
// The lower half of the playlist manager: every library song in a sortable
// table, or the result of a text search, from which the operator adds songs
// to the playlist, pre-listens, rates and moves them to another root. The
// table is filled on a worker thread from a copy of the library's song list
// and refilled only when the library has changed since.

#include <QList>
#include <QWidget>
#include <atomic>
#include <memory>
#include <vector>

#include "core/TSong.h"

namespace Ui {
class PlaylistLibraryPanel;
}

class FormTexts;
class PlaylistDialogs;
class PlaylistLibraryHost;
class PlaylistLibraryPartner;
class QMenu;
class QTableView;
class QTimer;
class SongTableModel;
class TInitPlayListManagerThread;

class PlaylistLibraryPanel : public QWidget {
  Q_OBJECT
 public:
  // host outlives the panel.
  explicit PlaylistLibraryPanel(PlaylistLibraryHost& host, QWidget* parent = nullptr);
  // A running fill is stopped and waited for.
  ~PlaylistLibraryPanel() override;

  // The running player; it must outlive its use here.
  void SetPartner(PlaylistLibraryPartner& partner);
  // The player is going: back to no library.
  void DetachPartner();
  // The beep and the message boxes; they must outlive their use here.
  void SetDialogs(PlaylistDialogs& dialogs);

  // Refills the library view when the library changed since the last fill.
  void RefreshLibrary();
  // The library changed: the next RefreshLibrary refills.
  void MarkRefreshNeeded();
  bool IsRefreshNeeded() const;
  // A fill runs; asked from any thread (the cover thread yields to a shown fill).
  bool IsPlaylistThreadRunning() const;
  // Stops a running fill and waits until it has ended.
  void StopAndWaitForPlaylistThread();
  // The window shows: the progress text and the pre-listen buttons by the preview switch.
  void PrepareShow();
  // Ends a pre-listen (the window closes).
  void StopPreview();

  // --- The controls' handlers ------------------------------------------------------------
  void refreshButtonClick();
  void SearchButtonClick();
  void addButtonClick();
  void listenButtonClick();
  void stopButtonClick();
  // The fill's progress, and its rows once it is done.
  void Timer1Timer();
  // A click on a column's header: the sort column again flips the order.
  void SortByColumn(int column);

  int SortColumn() const { return sortColumn; }
  bool SortDescending() const { return sortDescending; }
  const SongTableModel& LibraryRows() const { return *libraryRows_; }
  const SongTableModel& SearchRows() const { return *searchRows_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void SetUpView(QTableView* view, SongTableModel* rows);
  void BuildPopupMenu();
  void PopupMenu(QTableView* view, const QPoint& position);
  QTableView* ActiveView() const;
  SongTableModel* RowsOf(const QTableView* view) const;
  // The selected rows' songs, top to bottom.
  std::vector<TSongPtr> SelectedSongs(const QTableView* view) const;
  void ShowSearchView(bool shown);
  void TranslateMenu(QMenu* menu);
  void SortView(QTableView* view);
  void UpdateSortIndicators();
  void FitColumnWidths(QTableView* view);
  bool SearchEditKey(QKeyEvent* key);

  void StartFill(std::vector<TSongPtr> songs);
  void ShowWaitState();
  void SetWaitCursor(bool waiting);
  void RateSelected(int stars);
  void MoveSelected(int rootIndex);

  std::unique_ptr<Ui::PlaylistLibraryPanel> ui_;
  PlaylistLibraryHost& host_;
  std::unique_ptr<PlaylistLibraryPartner> detachedPartner_;
  std::unique_ptr<PlaylistDialogs> qtDialogs_;
  std::unique_ptr<FormTexts> captions_;
  PlaylistLibraryPartner* partner_;
  PlaylistDialogs* dialogs_;
  SongTableModel* libraryRows_;
  SongTableModel* searchRows_;
  QMenu* libraryPopupMenu_ = nullptr;
  QMenu* ratingsMenu_ = nullptr;
  QMenu* moveMenu_ = nullptr;
  // The view the pop-up menu was opened over.
  QTableView* popupView_ = nullptr;
  QTimer* Timer1;

  bool refreshNeeded = true;
  int sortColumn = 0;
  bool sortDescending = false;
  // The order the library view's rows are in; a sort of the search view leaves them be until they show again.
  int librarySortColumn_ = 0;
  bool librarySortDescending_ = false;
  std::unique_ptr<TInitPlayListManagerThread> fillThread_;
  // Set on the GUI thread from the fill's start until its rows are shown or it is stopped.
  std::atomic<bool> fillRunning_{false};
  bool waitCursor_ = false;
  bool balloonShown_ = false;
};
