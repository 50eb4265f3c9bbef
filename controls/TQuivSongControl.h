#pragma once
// The song list: the songs of the row chosen in the library browser, where a
// guest picks what to play. One row per listed song, in sub-library 0 of the
// browse tree; the songs belong to the library browser.
//
// Choosing must be exact: the selected song is always the song of the
// selected row, whether or not the list has painted since the selection moved.

#include <QImage>
#include <QPoint>
#include <QString>
#include <QPainterPath>
#include <QTimer>
#include <memory>

#include "controls/PlayCountIndex.h"
#include "controls/TQuivListControl.h"
#include "controls/WallClock.h"

class QPainter;
class SongPreview;
class TQuivListItem;

class TQuivSongControl : public TQuivListControl {
  Q_OBJECT
 public:
  explicit TQuivSongControl(QWidget* parent = nullptr);
  ~TQuivSongControl() override;

  // --- Listed songs ---------------------------------------------------------
  // Lists the songs of one sub-item of row (subIndex >= 0) or of all its
  // sub-items (-1), sorted by title, or by track text with track numbers on;
  // a null row empties the list.
  void SetSongs(TQuivListItem* row, int subIndex, bool grouped);
  // As SetSongs, with the paint and OnItemChanged a frame later, in a turn
  // of the event loop of their own; a SetSongs meanwhile drops them.
  void SetSongsPaintingNextTurn(TQuivListItem* row, int subIndex, bool grouped);
  // A SetSongsPaintingNextTurn's paint is still to come.
  bool IsPaintingNextTurn() const { return paintNextTurn_; }
  // Every listed song in row order; null when nothing is listed.
  std::unique_ptr<QList<TSongPtr>> GetSongsAsList();
  // The song of the selected row; null without one.
  TSongPtr GetSelectedSong();
  // Selects the row showing song (scrolled into view, OnSubItemSelected
  // raised); a song not listed changes nothing.
  void MarkSong(const TSongPtr& song);
  // Chooses the selected song as a double click would, wherever the pointer is.
  void SelectSong();

  // Text comparisons of the sort: the user locale's case-sensitive collation,
  // an empty text first.
  static int TitleCompare(const TSong& a, const TSong& b);
  static int TrackCompare(const TSong& a, const TSong& b);

  // --- Properties ------------------------------------------------------------
  int Count() const { return count_; }
  void SetCount(int count) { count_ = count; }
  bool ShowPlayCount() const { return showPlayCount_; }
  void SetShowPlayCount(bool on);
  bool ShowTrackNumbers() const { return showTrackNumbers_; }
  void SetShowTrackNumbers(bool on);
  bool ShowRatings() const { return showRatings_; }
  void SetRatings(bool on);
  bool ShowClock() const { return showClock_; }
  void SetShowClock(bool on);
  bool ShowPreview() const { return showPreview_; }
  void SetShowPreview(bool on);
  bool Show24HourClock() const { return show24HourClock_; }
  void SetShow24HourClock(bool on);
  bool SingleClickSelect = false;

  // The main window's play-count list (path -> five-digit count text); not
  // owned; null: no play counts.
  void SetUsageList(const PlayCountIndex::List* list);
  PlayCountIndex& PlayCounts() { return playCounts_; }
  // The playback side's pre-listen; not owned; null: the buttons do nothing.
  void SetSongPreview(SongPreview* preview) { preview_ = preview; }
  // The time the clock shows; not owned; null: the system's.
  void SetClockSource(const WallClock* source) { clock_ = source ? source : &WallClock::System(); }
  // The clock's tick: due only while the clock shows on a visible list.
  const QTimer& ClockTimer() const { return clockTimer_; }

  // --- Pictures (the skin owns them; a null picture is not drawn) ------------
  void SetPictureVideo(const QImage& p);
  void SetPictureKaraoke(const QImage& p);
  void SetPictureFavorite(const QImage& p);
  void SetPicturePreview(const QImage& p);
  void SetPictureStop(const QImage& p);
  void SetPicturePreviewOver(const QImage& p);
  void SetPictureStopOver(const QImage& p);
  const QImage& PictureVideo() const { return video_; }
  const QImage& PictureKaraoke() const { return karaoke_; }
  const QImage& PictureFavorite() const { return favorite_; }
  const QImage& PicturePreview() const { return previewPicture_; }
  const QImage& PictureStop() const { return stop_; }
  const QImage& PicturePreviewOver() const { return previewOver_; }
  const QImage& PictureStopOver() const { return stopOver_; }

  // --- State read by the painting and input -------------------------------------
  bool SourceVarious = false;
  bool StopHover = false;
  bool PreviewHover = false;
  bool InPaintTick = false;

  // The stop and preview buttons as drawn; empty without their pictures.
  QRect StopRect() const;
  QRect PreviewRect() const;

  // --- List control -----------------------------------------------------
  void Paint() override;
  void ListChanged() override;
  int CalculateItemHeight() override;
  void PaintTimerFired() override;
  void TickByHand() override;
  void BeginUpdate() override;
  void EndUpdate() override;

  // --- Input (in client coordinates) ---------------------------------------
  void MouseDown(Qt::MouseButton button, int x, int y);
  void MouseMove(int x, int y);
  void MouseUp(Qt::MouseButton button, int x, int y);
  // A press and release on the control, and a double click, at the point.
  void Click(const QPoint& at);
  void DblClick(const QPoint& at);
  // True when the key was the select key (and is used up).
  bool KeyDown(const QString& shortcutText);

 signals:
  void OnItemSelected(TQuivSongControl* sender, TSongPtr song, bool byMouse);
  void OnItemChanged(TQuivSongControl* sender);
  void OnClick(TQuivSongControl* sender);
  void OnDblClick(TQuivSongControl* sender);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  bool AcceptsInput() const;
  // Whether a click at the point lands on a listed row; fires OnItemSelected then.
  bool HandleItemSelected(const QPoint& at);
  void ChooseSelected();
  void PressRow(int y);
  void SetPaintTimerToPaintInterval(const char* where);
  // The song a row shows: the first song of its first sub-item.
  static TSongPtr SongOfRow(const TQuivListItem* row);
  // Painting (TQuivSongControlPainting.cpp).
  void PaintList(QPainter& graphics);
  bool DrawItems(QPainter& graphics);
  void DrawRow(QPainter& graphics, int r, int y, int h, int flags);
  void DrawButtons(QPainter& graphics);
  void DrawEmpty(QPainter& graphics);
  void DrawClock(QPainter& graphics);
  // Writes text, whose outline is path, as the clock; with only set, just the characters that reach
  // into it.
  void DrawClockText(QPainter& graphics, const QString& text, const QPainterPath& path, const QRect& only);
  QString ClockText() const;
  // The part of the clock band that showing the outline next instead of the time shown changes:
  // where its characters differ from the ones shown, with their glow; nothing when they are the same.
  QRect ClockChange(const QPainterPath& next) const;
  // The outline of the clock text at its place in the band.
  QPainterPath ClockPath(const QString& text) const;
  // The bottom band the clock is written on.
  QRect ClockBand() const;
  // The clock's tick: only the band is composed again, over what lay under the clock at the last
  // paint; false when that is gone (a resize, the update screen, a cover to enlarge).
  bool PaintClock();
  void DropRowBitmaps();
  bool IsRectInside(const QRect& rect, int x, int y) const;
  // SetSongs's listing; false when the list was emptied (and painted).
  bool listSongs(TQuivListItem* row, int subIndex, bool grouped);
  // Counts the listings, so that a paint left for the next turn by an earlier one is dropped.
  quint64 listing_ = 0;
  bool paintNextTurn_ = false;

  int count_ = 0;
  bool showPlayCount_ = false;
  bool showTrackNumbers_ = false;
  bool showRatings_ = false;
  bool showClock_ = true;
  bool showPreview_ = true;
  bool show24HourClock_ = true;
  bool rowsPainted_ = false;
  // The clock band as the last paint left it before the clock was written.
  QImage underClock_;
  // The time the band shows, as written, and its outline.
  QString clockShown_;
  QPainterPath clockPath_;
  // Where a tick makes the band again before the change is copied in.
  QImage clockScratch_;
  TSongPtr selectedSong_;
  PlayCountIndex playCounts_;
  SongPreview* preview_ = nullptr;
  const WallClock* clock_ = &WallClock::System();
  // The clock's tick, due at each turn of the second, so the paint tick can rest while nothing
  // else moves.
  QTimer clockTimer_;
  void armClock();
  QImage video_, karaoke_, favorite_, previewPicture_, stop_, previewOver_, stopOver_;
  QPoint pressAt_{-1, -1};
};
