#pragma once
// The duplicates finder: lists the library's songs that share artist and
// title with another (case aside), found on a thread of its own, and deletes
// or sets aside the copies the operator chooses.
// Created once by the object factory, which also deletes it at exit; it has
// no Qt parent, so nothing else deletes it.

#include <QList>
#include <QWidget>
#include <atomic>
#include <memory>

#include "core/TSong.h"
#include "library/DuplicatesDialogs.h"
#include "library/DuplicatesPartner.h"

namespace Ui {
class TDuplicatesForm;
}

class DuplicateSearch;
class FormTexts;
class QRect;
class QTimer;
class SongTableModel;

class TDuplicatesForm : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kWidth = 1094;
  static constexpr int kHeight = 778;

  explicit TDuplicatesForm(QWidget* owner = nullptr);
  // Waits for a running search.
  ~TDuplicatesForm() override;

  // The running player; it must outlive its use here.
  void SetPartner(DuplicatesPartner& partner) { partner_ = &partner; }
  // The player is going: back to no library.
  void DetachPartner();
  // The questions go to dialogs (which must outlive their use here) instead of real boxes.
  void SetDialogs(DuplicatesDialogs& dialogs) { dialogs_ = &dialogs; }

  // Puts the window over the main window, inside its client area; called before each showing.
  void PlaceOver(const QWidget& mainWindow);
  static QRect PlaceFor(const QRect& mainWindow);

  void findButtonClick();
  void removeButtonClick();
  void MoveToFolderBtnClick();
  // Follows the search: its progress, and its list once it ended.
  void Timer1Timer();
  // A click on a column's header: the sort column again flips the order.
  void SortByColumn(int column);

  const SongTableModel& Rows() const { return *rows_; }
  int SortColumn() const { return sortColumn_; }
  bool SortDescending() const { return sortDescending_; }
  int SearchState() const { return searchState_.load(std::memory_order_acquire); }
  int SongsHandled() const { return songsHandled_.load(std::memory_order_relaxed); }
  bool StopRequested() const { return stopRequested_.load(); }
  // Waits until a started search has ended (its list is taken up at the next tick).
  void WaitForSearch();

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void FormShow();
  void TranslateProgressFormat();
  void FormCloseQuery(QCloseEvent* event);
  void SortRows();
  void FitColumnWidths();
  // The selected songs from the top row down.
  QList<TSongPtr> SelectedSongs() const;
  // Deletes the song's file; "" or the system's reason it failed.
  static QString DeleteSongFile(const TSong& song);

  std::unique_ptr<Ui::TDuplicatesForm> ui_;
  std::unique_ptr<DuplicatesPartner> detachedPartner_;
  std::unique_ptr<DuplicatesDialogs> qtDialogs_;
  std::unique_ptr<FormTexts> captions_;
  DuplicatesPartner* partner_;
  DuplicatesDialogs* dialogs_;
  SongTableModel* rows_;
  QTimer* timer1_;
  int sortColumn_ = 0;
  bool sortDescending_ = false;
  // Shared with the search thread, which must end before these go.
  std::atomic<int> searchState_;
  std::atomic<int> songsHandled_{0};
  // The window was closed: the running search's list adds no rows.
  std::atomic<bool> stopRequested_{false};
  std::unique_ptr<DuplicateSearch> search_;
};
