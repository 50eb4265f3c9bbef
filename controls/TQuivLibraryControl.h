#pragma once
// The library browser: the list control in which guests browse the music
// library, one sub-library (a library root, or "All") at a time. It switches
// sub-libraries by the strip along its bottom edge and by keys, shows an
// update screen while the library is filled, answers the player's random
// picks and the song search, and runs the cover-preloading thread between
// updates.

#include <QBrush>
#include <QFont>
#include <QHash>
#include <QList>
#include <QRectF>
#include <QSet>
#include <QString>
#include <QThread>
#include <atomic>
#include <memory>
#include <vector>

#include "controls/AZBar.h"
#include "controls/CoverThreadFactory.h"
#include "controls/CoversLoadedSink.h"
#include "controls/RandomSource.h"
#include "controls/TQuivListControl.h"
#include "core/SongSearchRoom.h"

class LibraryFillProbe;
class QPainter;
class RowCoverWalker;
class TQuivListItem;
class TQuivListSubItem;

class TQuivLibraryControl : public TQuivListControl, public CoversLoadedSink {
  Q_OBJECT

 public:
  explicit TQuivLibraryControl(QWidget* parent = nullptr);
  ~TQuivLibraryControl() override;

  // --- Update mode and the cover thread ----------------------------------
  // Nested: only the outermost EndUpdate ends the update screen and starts a
  // cover thread (covers shown, control initialised, program not closing).
  void BeginUpdate() override;
  void EndUpdate() override;
  // As EndUpdate, in three turns of the event loop a frame apart: the
  // browser's frame now, then the open row's songs handed on, then the cover
  // thread. For the end of the start-up, where all three at once would hold
  // the window too long.
  void EndUpdateInTurns();
  // Steps of an EndUpdateInTurns are still to run.
  bool IsEndingInTurns() const { return endingInTurns_; }
  // Makes the cover-preloading thread; not owned. Without one the control
  // makes a TCoverThread over its songs and CoverHandler.
  void SetCoverThreadFactory(CoverThreadFactory* factory) { coverThreadFactory_ = factory; }
  // The playlist manager, which the cover thread makes way for; not owned.
  void SetLibraryFillProbe(const LibraryFillProbe* probe) { libraryFill_ = probe; }
  // Asks the cover thread to stop and waits until it has ended.
  void StopAndWaitForCoverThread();
  bool IsCoverThreadRunning() const;
  // Set by the cover thread when its walk ends; the paint timer repaints once.
  void SetCoversLoaded() override;

  // --- Sub-libraries ---------------------------------------------------------
  // Switch to the next or previous sub-library shown in All, wrapping around.
  void NextSubLibrary(bool byKey);
  void PrevSubLibrary(bool byKey);
  QString ShortCutNextLibrary = QStringLiteral("Right");
  QString ShortCutPrevLibrary = QStringLiteral("Left");

  // --- Search and random picks -------------------------------------------
  // Appends the songs whose title, artist, album, genre or year contains text
  // (ignoring case): every song with allSongs, else those of "All". An empty
  // text matches nothing.
  void FindSongsMatching(bool allSongs, const QString& text, QList<TSongPtr>& list);
  // A search as FindSongsMatching's will soon run: room for its results is
  // made ready meanwhile on a pooled thread, for the next search to take.
  // The songs it may find.
  qsizetype PrepareSearch(bool allSongs);
  TQuivListSubItem* RandomSelectSubCategory(bool fromCurrent);
  TSongPtr RandomSelectSong(bool fromCurrent);
  TSongPtr RandomSelectMovie(bool fromCurrent);
  // The random source; not owned; null: the program-wide generator.
  void SetRandomSource(RandomSource* source) { random_ = source ? source : &RandomSource::System(); }

  // --- Input --------------------------------------------------------------
  // Initialised, not updating and no folder scan running.
  bool IsIdle() const;
  // A tap on the sub-library strip along the bottom edge: the left third
  // beyond the left piece goes back, the right third before the right piece
  // goes on. True when the tap lay on the strip.
  bool SubLibraryStripTap(int x, int y);
  // A key by its shortcut text ("Right"); true when it switched sub-libraries.
  bool SubLibraryKey(const QString& shortcutText);

  // --- Skin -----------------------------------------------------------------
  // The search pictures of the skin (the skin owns them); kept for the painting.
  void SetPictureSearch(const QImage& picture);
  void SetPictureSearchOver(const QImage& picture);
  const QImage& PictureSearch() const { return pictureSearch_; }
  const QImage& PictureSearchOver() const { return pictureSearchOver_; }

  // --- Letter jump bar --------------------------------------------------------
  // New letters (top to bottom; "#" stands for the digits), tables rebuilt.
  void SetAZCharacters(const QString& letters);
  // Recomputes which letters start a row of the shown sub-library and shows
  // the first level; every ListChanged does it.
  void RefreshAZBarVisibles();
  const AZBar& LetterBar() const { return azBar_; }
  void SetAZFont(const TFontSpec& font);
  void SetAZHotFont(const TFontSpec& font);
  const TFontSpec& AZFont() const { return azFont_; }
  const TFontSpec& AZHotFont() const { return azHotFont_; }
  // The column of cells: its left edge and width, the first cell's top and
  // the cell height.
  struct AZBarLayout {
    int x = 0;
    int width = 0;
    qreal y0 = 0;
    qreal cell = 0;
  };
  AZBarLayout LetterBarLayout() const;
  // The pointer over the bar (idle, no button held): the hover letter.
  void AZBarHover(int x, int y);
  // A tap after the list's own press handling, beyond the strip and the
  // top-right corner: the hover letter's jump.
  void AZBarTap();
  // A finger lifted: no letter stays hot.
  void AZBarRelease(bool byTouch);
  // The paint tick's part: a hover left behind by a pointer that moved off
  // and the second level's time-out.
  void AZBarTick();

  // --- Painting -------------------------------------------------------------
  void Paint() override;
  // The sub-library strip in the bottom band.
  void DrawCategories(QPainter& graphics);
  // The rows; false when they ran out before the page was full.
  bool DrawLibraryItems(QPainter& graphics);
  void DrawAZBar(QPainter& graphics);
  // The song-count badge, drawn under the overlay.
  void DrawSongCountBadge(QPainter& graphics);
  // The folder scan's progress lines, drawn over the update screen.
  void DrawScanProgress(QPainter& graphics);

  // --- List control -----------------------------------------------------
  void ListChanged() override;
  int CalculateItemHeight() override;
  void PaintTimerFired() override;

 signals:
  // Accepted for the skin's search picture; the browser raises it on no tap yet.
  void OnSearchClick(QObject* sender);

 protected:
  // Besides the list's own: a repaint asked for, the scan screen, the letter bar's hover and its
  // open levels.
  bool TickHasWork() override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void switchTo(int target);
  void MakeAZBarResources();
  void DrawRowCover(QPainter& graphics, const TQuivListItem& row, int y);
  // Hands the walker the songs of the row's category (every row of the shown
  // sub-library named as it is) but those of asked, known to have no cover:
  // it logs when none of them has one.
  void CheckCategoryCovers(const TQuivListItem& row, const TQuivListSubItem* asked);
  // Hands the walker the songs of a row's first sub-item; false when it has
  // no room now.
  bool WalkRowCovers(const TQuivListSubItem& sub);
  void RowCoversWalked(quint64 listing, quintptr row);
  // Stops the walker, forgetting the walks it had not finished so that their
  // rows ask again.
  void StopRowCoverWalks();
  void makeRowCoverWalker();
  void queueWalkPaint();
  TLibrary* randomSource(bool fromCurrent);
  int random(int bound) const;
  // The song lists a search goes through, one after another; valid until the next call.
  const std::vector<const QList<TSongPtr>*>& searchLists(bool allSongs);

  // Shared so that a wait nested inside another wait (events run while
  // waiting) joins the same thread instead of pulling it from under the outer one.
  std::shared_ptr<QThread> coverThread_;
  CoverThreadFactory* coverThreadFactory_ = nullptr;
  const LibraryFillProbe* libraryFill_ = nullptr;
  std::unique_ptr<QThread> makeCoverThread();
  // The steps of EndUpdate; the first is false for an inner one.
  bool endUpdateFirstTurn();
  void openSelectedRow();
  void startCoverThread();
  // Counts the update's beginnings and ends, so that a step left over from
  // an earlier end in turns is dropped.
  quint64 endTurn_ = 0;
  bool endingInTurns_ = false;
  std::atomic<bool> repaintRequested_{false};
  bool inPaintTimer_ = false;
  RandomSource* random_ = &RandomSource::System();
  SongSearchRoom searchRoom_;
  // searchLists' answer, its room kept: at a million songs a hundred thousand
  // albums' lists, whose fresh memory (grown a step at a time) cost the first
  // search as much as a tenth of its time.
  std::vector<const QList<TSongPtr>*> searchLists_;
  QImage pictureSearch_;
  QImage pictureSearchOver_;

  AZBar azBar_;
  TFontSpec azFont_;
  TFontSpec azHotFont_;
  QFont azDrawFont_;
  QFont azHotDrawFont_;
  QBrush azBrush_;
  QBrush azHotBrush_;
  QBrush azDimBrush_;
  // Rows whose lack of a cover was looked into (and logged) since the list last changed.
  QSet<QString> coverlessChecked_;
  std::unique_ptr<RowCoverWalker> rowCovers_;
  // Counts the listings, so that a walk's answer for an earlier one is ignored.
  quint64 listing_ = 0;
  // The rows' first sub-items handed to the walker in this listing, by their
  // serial (a sub-item made where a deleted one was has its own): false while
  // their walk is under way, true once it has ended.
  QHash<quintptr, bool> walkedRows_;
  bool walkPaintQueued_ = false;
};
