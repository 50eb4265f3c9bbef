#pragma once
// The play queue: the songs waiting to be played, in playing order, shown as a skinned list in the
// main window. The main window's instance (MasterQueue on) owns the guest-pick pipeline: a pick
// waits in the pending list until the peak scanner has measured it, then in the ready list, and
// the paint tick admits one ready song per tick into the queue, charging a credit in credit mode.
// The screensaver's instance only shows a copy of the main queue handed to it through SetSongs.
//
// Locks: the queue lock (LockSongs) guards Songs and is taken by callers around every list
// operation; the scan lock guards the pending and ready lists and is taken after the queue lock.
// The scanner thread takes only the scan lock. Everything else runs on the UI thread.

#include <QList>
#include <QMenu>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <memory>
#include <mutex>

#include "controls/PlayCountIndex.h"
#include "controls/TQuivListControl.h"
#include "playback/PlaylistQueue.h"
#include "playback/PeakScanSources.h"
#include "playback/QueueHint.h"
#include "playback/QueueHost.h"

class CreditObserver;
class QAction;
class TScanPeakThread;
template <typename T>
class TStringListEx;

class TMyQueue : public TQuivListControl, public PlaylistQueue {
  Q_OBJECT
 public:
  explicit TMyQueue(QWidget* parent = nullptr);
  // Joins the scanner thread when this is the master queue.
  ~TMyQueue() override;

  // --- Queue lock ------------------------------------------------------------------------------
  void LockSongs() override { queueLock_.lock(); }
  void UnlockSongs() override { queueLock_.unlock(); }

  // --- Operations (callers hold the queue lock) --------------------------------------------------
  // atTopNow: the first song of the list goes to the front at once, without a peak scan. Else
  // every song waits for its scan; each keeps its own creditFree flag until its admission.
  void AddSongsToQueueDelayed(const QList<TSongPtr>& list, bool atTopNow, bool creditFree) override;
  // Admits one song: the credit check, the insert, its skip item and the changed event. Returns
  // false when the song was refused for lack of credit.
  bool AddSongToQueue(const TSongPtr& song, bool atTop, bool creditFree);
  // Takes the front song of the queue for the play loop; null when nothing is admitted.
  TSongPtr RemoveSongFromQueue();
  void MoveSongToTop(const TSongPtr& song);
  // Takes song out of whichever list holds it: queued, ready or pending.
  void RemoveFromQueue(const TSongPtr& song);
  void ClearQueue() override;
  // Rebuilds the displayed snapshot, raises OnQueueChanged and repaints.
  void FireQueueChanged();
  // Queue, then ready, then pending songs, each once.
  QList<TSongPtr> GetAllSongs();
  // The plain sum of the three lists (a song in two of them counts twice).
  int GetQueueCount() override;
  TSongPtr GetQueuedSong(int index) override;
  TSongPtr GetQueuedSongFromPath(const QString& path);
  bool IsSongInQueue(const TSongPtr& song);
  // A "Skip queued song" sub-item: removes the song at that index of the snapshot.
  void SkipQueuedSong(int index);
  // Replaces the displayed songs (the screensaver's copy of the main queue) and repaints.
  void SetSongs(const QList<TSongPtr>& list);

  // --- Lists, read for the display, the play loop and tests --------------------------------------
  const QList<TSongPtr>& Songs() const { return songs_; }
  const QList<TSongPtr>& DisplayedSongs() const { return displayedSongs_; }
  QList<TSongPtr> ReadySongs();
  QList<TSongPtr> PendingSongs();
  int TotalSeconds() const { return totalSeconds_; }
  TSongPtr LastTakenSong() const { return lastTakenSong_; }

  // --- Published properties -----------------------------------------------------------------
  // true starts the peak scanner thread; false closes the pending list and joins the thread.
  void SetMasterQueue(bool on);
  bool MasterQueue() const { return masterQueue_; }
  void SetShowPlayCount(bool on);
  bool ShowPlayCount() const { return showPlayCount_; }
  void SetRatings(bool on);
  bool ShowRatings() const { return showRatings_; }
  // A change is reported to the credit observer.
  void SetCredit(int credit);
  int Credit() const { return credit_; }
  // Told of every change of the credit, the admission's charges too; not owned, null for none.
  void SetCreditObserver(CreditObserver* observer) { creditObserver_ = observer; }
  CreditObserver* GetCreditObserver() const { return creditObserver_; }
  void SetCompactView(bool on);
  bool CompactView() const { return compactView_; }
  // The menu whose sub-items name the queued songs; not owned. The queue owns the sub-items.
  void SetSkipMenu(QMenu* menu);
  QMenu* SkipMenu() const { return skipMenu_; }

  bool CreditMode = false;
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

  // The player this queue plays into; not owned, and it outlives the queue or is replaced first.
  void SetHost(QueueHost& host) { host_ = &host; }
  // Sources of the peak scanner; safe to set while it runs.
  void SetPeakScanSources(PeakScanSources sources);
  PeakScanSources GetPeakScanSources();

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

  // --- Overrides of the list control -----------------------------------------------------------
  void ListChanged() override;
  int CalculateItemHeight() override;
  void PaintTimerFired() override;
  void Paint() override;
  void BeginUpdate() override;
  void EndUpdate() override;
  // What the first window paint does besides drawing: builds the drawing resources and shows a
  // hint requested before them.
  void PaintWindow();

  // --- For the peak scanner (under ScanLock) ------------------------------------------------------
  std::recursive_mutex& ScanLock() { return scanLock_; }
  // Whether the pending list exists; gone once the queue stops being the master queue.
  bool HasPendingList() const { return pendingOpen_; }
  TSongPtr FirstPendingSong() const;
  // Moves the first pending song to the end of the ready list when it is still song.
  bool MoveFirstPendingToReady(const TSongPtr& song);

 signals:
  // After every change of the lists; songs is valid only during the call.
  void OnQueueChanged(TMyQueue* sender, const QList<TSongPtr>& songs);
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
  // A pick waiting for its scan or its admission, with its own credit-free flag.
  struct Pick {
    TSongPtr song;
    bool creditFree = false;
  };

  // Queue, ready and pending songs, each once, into all (whose capacity is reused).
  void buildSnapshot(QList<TSongPtr>& all);
  void insertSkipItem(int index, const TSongPtr& song);
  void removeSkipItem(int index);
  void clearSkipItems();
  void dropCovers(const TSongPtr& song);
  bool deferHintUntilPainted(const QueueHint& hint);
  void showHintNow(const QueueHint& hint);
  void showDeferredHint();
  void stopScanner();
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
  void reportCredit();

  std::recursive_mutex queueLock_;
  std::recursive_mutex scanLock_;
  QList<TSongPtr> songs_;
  QList<TSongPtr> displayedSongs_;
  QList<Pick> readySongs_;
  QList<Pick> pendingSongs_;
  bool pendingOpen_ = true;
  int totalSeconds_ = 0;
  TSongPtr lastTakenSong_;
  bool inPaintTick_ = false;

  bool masterQueue_ = false;
  bool showPlayCount_ = true;
  bool showRatings_ = true;
  bool compactView_ = false;
  int credit_ = 0;
  CreditObserver* creditObserver_ = nullptr;
  QImage pictureVideo_;
  QImage pictureKaraoke_;
  QImage pictureFavorite_;
  QPointer<QMenu> skipMenu_;  // the window's; may go first at shutdown
  QList<QAction*> skipItems_;

  QueueHost* host_;
  PeakScanSources scanSources_;
  std::unique_ptr<TScanPeakThread> scanThread_;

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
  PlayCountIndex playCounts_;
};
