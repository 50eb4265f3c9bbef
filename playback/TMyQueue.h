#pragma once
// The play queue as the main window shows it: a skinned list of the queue's songs under the
// now-playing block, scrolling like credits, with the total time, the credits, the hint bubble and
// the "Skip queued song" menu. The main window's instance shows the PlayQueue it is given and
// follows its changes; the screensaver's instance has no queue and shows a copy of the main
// queue handed to it through SetSongs. GUI thread only.

#include <QList>
#include <QMenu>
#include <QPointer>
#include <QString>
#include <QTimer>

#include "controls/PlayCountIndex.h"
#include "controls/TQuivListControl.h"
#include "playback/PlayQueueObserver.h"
#include "playback/QueueHint.h"
#include "playback/QueueRowText.h"

class PlayQueue;
class QAction;
class QueueHost;
template <typename T>
class TStringListEx;

class TMyQueue : public TQuivListControl, private PlayQueueObserver {
  Q_OBJECT
 public:
  explicit TMyQueue(QWidget* parent = nullptr);
  // Leaves the queue it shows.
  ~TMyQueue() override;

  // The queue shown; not owned, null for none. It may go first: it tells the view when it does.
  void SetQueue(PlayQueue* queue);
  PlayQueue* Queue() const { return queue_; }
  // Replaces the displayed songs of a view with no queue (the screensaver's copy) and repaints.
  void SetSongs(const QList<TSongPtr>& list);
  // The songs shown: the queue's snapshot, or the copy given to SetSongs.
  const QList<TSongPtr>& DisplayedSongs() const;

  // --- Published properties -----------------------------------------------------------------
  void SetShowPlayCount(bool on);
  bool ShowPlayCount() const { return showPlayCount_; }
  void SetRatings(bool on);
  bool ShowRatings() const { return showRatings_; }
  void SetCompactView(bool on);
  bool CompactView() const { return compactView_; }
  // The menu whose sub-items name the queued songs; not owned. The view owns the sub-items.
  void SetSkipMenu(QMenu* menu);
  QMenu* SkipMenu() const { return skipMenu_; }

  QString NoCreditText = QStringLiteral("Sorry, there is no credits left");
  QString CreditTitleText = QStringLiteral("Credit:");
  QString NoCreditTitleText = QStringLiteral("No credits!");
  bool Customized = false;
  QString EmptyTitle = QStringLiteral("The queue is empty.");
  QString NowPlayingTitle = QStringLiteral("Now Playing");
  QString UrlText = QStringLiteral("https://qorvane.example/");
  bool AlwaysScroll = false;
  int InfoOffset = 0;
  int HintTitleHeight = 20;
  QString CountText = QStringLiteral("Queue:");
  // The main window's play counts (path to five-digit count); not owned, null at shutdown.
  const TStringListEx<QString>* UsageList = nullptr;

  // Row icons of videos, karaoke songs and favourites (drawn by the row painting).
  void SetPictureVideo(const QImage& picture);
  void SetPictureKaraoke(const QImage& picture);
  void SetPictureFavorite(const QImage& picture);
  const QImage& PictureVideo() const { return pictureVideo_; }
  const QImage& PictureKaraoke() const { return pictureKaraoke_; }
  const QImage& PictureFavorite() const { return pictureFavorite_; }

  // --- Hint bubble ---------------------------------------------------------------------------
  // The general bubble; image is a picture file or "0". Before the first window paint the request
  // is kept and shown after it. The last request wins.
  void ShowHint(const QString& title, const QString& text, const QString& image, int ms);
  // The song bubble: text, then the song's artist, album, title and cover. It draws with the
  // fonts of the first window paint, so it waits for that paint like the general bubble.
  void ShowHint(const QString& text, const TSongPtr& song, bool flag, int ms);
  void HintTimerFired();
  // The bubble is visible exactly while the hint timer runs.
  bool IsHintVisible() const { return hintTimer_.isActive(); }
  const QueueHint& CurrentHint() const { return hint_; }
  // The request kept for the first window paint; ms is -1 when none.
  const QueueHint& DeferredHint() const { return deferredHint_; }
  QTimer& HintTimer() { return hintTimer_; }
  // Draws the general bubble into the hint bitmap.
  void CreateHint(const QString& title, const QString& text, const QString& image, int width, int height);
  const QImage& HintBitmap() const { return hintBitmap_; }

  // --- Display geometry (screen pixels) ----------------------------------------------------------
  QRect ListArea() const;
  QRect StandardBubble() const;
  QRect FullSizeBubble() const;
  int SongHintCoverSize() const;
  // y of the first queue row; kUnplaced until the paint tick places the rows.
  static constexpr int kUnplaced = -9999;
  int ListTop = kUnplaced;
  // One step of the rows' position on the paint tick: centred and still when they fit, else
  // scrolling upward one pixel and restarting from the bottom edge.
  void StepListPosition();
  // Queued rows shown beside the now-playing block before rows with covers give up height.
  static constexpr int kFittingRows = 5;
  // Edge of a queued row's cover: the now-playing cover's, or less where the rows are shorter.
  int RowCoverSize();
  // The caption left on the bottom band outside credit mode: CountText and the rows shown.
  QString CountCaption() const;

  // --- Overrides of the list control -----------------------------------------------------------
  void ListChanged() override;
  int CalculateItemHeight() override;
  void PaintTimerFired() override;
  // Besides the list's own: rows that scroll, a song playing.
  bool TickHasWork() override;
  // The tick's pace while a song's time left stands still (the music paused): it notices the
  // music going on within this, and wakes the window no more often meanwhile.
  static constexpr int kStillTickMs = 1000;
  // Ticks at the normal pace with the time left unchanged before the tick slows down.
  static constexpr int kTicksBeforeStill = 30;
  void Paint() override;
  void BeginUpdate() override;
  void EndUpdate() override;
  // What the first window paint does besides drawing: builds the drawing resources and shows a
  // hint requested before them.
  void PaintWindow();

 signals:
  // Presses and releases on the queue; the main window decides what they mean.
  void OnMouseDown(TMyQueue* sender, Qt::MouseButton button, QPoint position);
  void OnMouseUp(TMyQueue* sender, Qt::MouseButton button, QPoint position);
  void OnDblClick(TMyQueue* sender);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  // What the queue tells its views.
  void QueueChanged(const QList<TSongPtr>& songs) override;
  void SongQueued(int index, const TSongPtr& song) override;
  void SongUnqueued(int index) override;
  void QueuedCleared() override;
  void FrontSongTaken(const TSongPtr& song) override;
  void PickRefusedForCredit() override;
  void PickAnnounced(const QString& text, const TSongPtr& song, int ms) override;
  void CreditShownChanged() override;
  bool HoldsAdmission() override;
  void QueueGone() override;

  void insertSkipItem(int index, const TSongPtr& song);
  void removeSkipItem(int index);
  void clearSkipItems();
  // The player the shown queue plays into: its current song and the seconds left.
  QueueHost& host() const;
  bool deferHintUntilPainted(const QueueHint& hint);
  void showHintNow(const QueueHint& hint);
  void showDeferredHint();
  QString tickPrefix() const;
  // Painting pieces.
  bool acceptsMouse() const;
  void dropRowBitmapsAndRepaint();
  void logPaintStep(const char* step) const;
  void DrawNowPlaying(QPainter& graphics);
  void DrawQueueItems(QPainter& graphics);
  void DrawItem(QPainter& graphics, const TSongPtr& song, int x, int y, int height, bool compact,
                bool nowPlaying, int index);
  void DrawOnCanvas(QPainter& graphics);
  void buildNowPlayingHeader();
  void createSongHint(const QString& text, const TSongPtr& song, int width, int height);
  // The rounded dark bubble with its glowing title line, ready for the rest of its content.
  QImage bubbleBase(const QString& title, int width, int height) const;
  void keepHint(const QImage& bitmap);
  QImage coverOf(const TSongPtr& song, int size);
  QString playCountText(const TSong& song);
  QueueRowText::Texts rowTexts(const TSong& song, bool compact, bool nowPlaying, int index);
  // Everything a frame shows that can change without a Paint call, folded into one number.
  size_t frameKey();
  size_t rowKey(size_t key, const TSongPtr& song, bool compact, bool nowPlaying, int index);
  // Slows the tick while nothing it shows moves, the playing song's time left included.
  void paceTick();
  // Something changed: the tick runs at its normal pace again.
  void wakeTick();

  PlayQueue* queue_ = nullptr;
  QList<TSongPtr> copiedSongs_;
  bool inPaintTick_ = false;
  bool rowsMoving_ = false;
  // The time left the last tick saw, and the ticks since it last changed.
  int tickSecondsLeft_ = -1;
  int stillTicks_ = 0;
  bool showPlayCount_ = true;
  bool showRatings_ = true;
  bool compactView_ = false;
  QImage pictureVideo_;
  QImage pictureKaraoke_;
  QImage pictureFavorite_;
  QPointer<QMenu> skipMenu_;  // the window's; may go first at shutdown
  QList<QAction*> skipItems_;

  QTimer hintTimer_;
  QueueHint hint_;
  QueueHint deferredHint_;
  QImage hintBitmap_;
  QImage nowPlayingHeader_;
  // The base's normal-row composition each was built with: a newer composition means the base
  // dropped its row bitmaps (resize, scale, skin), and what was built at the old size goes too.
  static constexpr int kRowsUnknown = -1;
  int headerRows_ = kRowsUnknown;
  int hintRows_ = kRowsUnknown;
  bool painting_ = false;
  // The frame key of the picture composed last.
  size_t paintedKey_ = 0;
  PlayCountIndex playCounts_;
};
