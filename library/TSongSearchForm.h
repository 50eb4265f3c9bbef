#pragma once
// The song search window with its touch keyboard: finds songs of the library
// or of the streaming service by a typed text and queues, plays or
// pre-listens the chosen ones. It reaches the rest of the player through its
// SongSearchPartner.
// Created once by the object factory, which also deletes it at exit; it has
// no Qt parent, so nothing else deletes it.

#include <QList>
#include <QWidget>
#include <memory>

#include "core/TSong.h"
#include "library/SongSearchPartner.h"
#include "library/StreamingResultReceiver.h"

namespace Ui {
class TSongSearchForm;
}

class FormTexts;
class QPushButton;
class SongTableModel;

class TSongSearchForm : public QWidget, public StreamingResultReceiver {
  Q_OBJECT
 public:
  static constexpr int kWidth = 1100;
  static constexpr int kHeight = 684;
  // The characters Alt+Up and Alt+Down step the last typed character through.
  static const QString keyAlphabet;

  explicit TSongSearchForm(QWidget* owner = nullptr);
  ~TSongSearchForm() override;

  // The running player; it must outlive its use here. Until given, searches find nothing.
  void SetPartner(SongSearchPartner& partner);
  // The player is going: back to no partner.
  void DetachPartner();

  // Whether the window offers its Play Now button (an option of the settings).
  void SetPlayNowVisible(bool visible) { playNowVisible_ = visible; }
  bool PlayNowVisible() const { return playNowVisible_; }
  // Shows or hides the three streaming buttons (the service logged in or out). GUI thread only.
  void SetSpotifyButtonsVisible(bool visible);
  // The answer of a streaming request; may come from any thread.
  void SpotifySearchResult(QList<TSongPtr> songs);
  void StreamingResults(const QList<TSongPtr>& songs) override { SpotifySearchResult(songs); }

  void SearchButtonClick();
  void SpotifySearchButtonClick();
  void SpotifyTopHitsSearchButtonClick();
  void SpotifyYourTopHitsSearchButtonClick();
  void addToQueueButtonClick();
  void playNowButtonClick();
  void listenButtonClick();
  void stopButtonClick();
  void KeyboardBtnClick();
  void fontSizeChange(int pointSize);
  // A click on a column's header: the sort column again flips the order.
  void SortByColumn(int column);

  const SongTableModel& Results() const { return *results_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FormShow();
  void StartStreaming(SongSearchPartner::StreamingRequest request);
  void ShowResults(QList<TSongPtr> songs);
  void SetSearchButtonsEnabled(bool enabled);
  QList<QPushButton*> StreamingButtons() const;
  void UpdatePreviewButtons();
  void FitColumnWidths();
  // Has the view make its per-row items for rows rows ahead of the first search that shows them.
  void MakeRowRoomAhead(qsizetype rows);
  // The selected songs from the top row down.
  QList<TSongPtr> SelectedSongs() const;
  bool EditKeyPress(QKeyEvent* key);

  std::unique_ptr<Ui::TSongSearchForm> ui_;
  std::unique_ptr<SongSearchPartner> detachedPartner_;
  std::unique_ptr<FormTexts> captions_;
  SongSearchPartner* partner_;
  SongTableModel* results_;
  bool playNowVisible_ = false;
  int sortColumn_ = -1;
  // The column whose ranks are made as results show: the last one sorted by.
  int aheadColumn_;
  bool sortDescending_ = false;
  // The most rows the view has made its per-row items for, as far as this window knows.
  qsizetype rowRoom_ = 0;
  // Rows whose per-row items are made after the next paint; 0: none.
  int rowRoomPending_ = 0;
};
