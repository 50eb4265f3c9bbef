#pragma once
// The abstract base of the player's skinned touch lists: the library browser,
// the song list and the play queue. It holds the skin (pictures, fonts,
// colours, scale), the timers, the off-screen picture every paint composes and
// the browse tree it shows (see TBrowseTree).
//
// The tree shown: a list owns one of its own (the song list and the queue fill
// theirs), unless its owner gives it one to show (the library's, which the
// library import fills); a given tree stays its owner's.
//
// A writer of a skinned property stores the value and repaints at once, but
// while the list is in update mode it leaves the frame on show as it is: the
// end of the bracket composes one frame with every change made inside it.
// Subclasses give the row height, the update brackets and what the list
// changing means; the compositor and the painting draw into Picture().

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QPoint>
#include <QRectF>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <QtGlobal>
#include <algorithm>
#include <array>
#include <atomic>
#include <functional>
#include <optional>

#include "controls/MainWindowPointer.h"
#include "controls/SteadyClock.h"
#include "controls/TBrowseTree.h"
#include "controls/TBrowseTreeView.h"
#include "core/FontSpec.h"
#include "core/TSong.h"

class CoverCache;
class QPainter;
class QTouchEvent;
class TextDrawingProbe;

// The skin pieces a list control is drawn from.
enum class TSkinPiece {
  Normal,
  NormalLeft,
  NormalRight,
  Select,
  SelectLeft,
  SelectRight,
  InActive,
  InActiveLeft,
  InActiveRight,
  Header,
  TopCategoryLeft,
  TopCategoryCenter,
  TopCategoryRight,
  BottomLeft,
  BottomCenter,
  BottomRight,
  Overlay,
  Up,
  Down,
  UpOver,
  DownOver,
  SubItemCenter,
  SubItemCenterLast,
  SubSelect,
  SubInActive,
  Expand,
};
inline constexpr int kSkinPieceCount = 26;

// The pictures the compositor builds from the pieces, kept until a setter drops
// them; listed in the order the compositor builds them.
enum class TCachedBitmap {
  Background,
  NormalRow,
  Frame,
  SelectedRow,
  SubRow,
  SubRowLast,
  Header,
  InactiveRow,
  Overlay,
};
inline constexpr int kCachedBitmapCount = 9;

// The nine fonts of a list control.
enum class TListFont {
  Font,
  ShadowFont,
  CategoryFont,
  CategoryShadowFont,
  ExpandedFont,
  ExpandedShadowFont,
  SubFont,
  SubShadowFont,
  CountFont,
};
inline constexpr int kListFontCount = 9;

class TQuivListControl : public QWidget, public TBrowseTreeView {
  Q_OBJECT

 public:
  explicit TQuivListControl(QWidget* parent = nullptr);
  ~TQuivListControl() override;

  // The tree shown: the one given, else the list's own.
  TBrowseTree& Tree() { return *tree_; }
  const TBrowseTree& Tree() const { return *tree_; }
  // Shows tree, which its owner keeps and which must outlive the showing: the
  // owner takes it back with SetTree(nullptr), and the list shows its own
  // (empty) tree again. On the GUI thread, before the list shows anything and
  // as the owner goes, so nothing is repainted (a repaint then would draw the
  // window around a half-destroyed owner). The published values below
  // (Grouped, Tag, ...) are the shown tree's.
  void SetTree(TBrowseTree* tree);

  // --- What a subclass gives ------------------------------------------------
  void ListChanged() override = 0;
  int CalculateItemHeight() override = 0;
  void BeginUpdate() override = 0;
  void EndUpdate() override = 0;
  virtual void PaintTimerFired();
  // One shot after keyboard moves: chooses a sub row (or a row of a list
  // without sub rows) Interval ms after the last move.
  virtual void ToggleTimerFired();
  virtual void KeyTimerFired();
  // Composes the off-screen picture and shows it at once. The base paints the
  // background, the frame and the overlay; a list adds its rows (PaintFrame).
  virtual void Paint();

  // --- Skin pictures --------------------------------------------------------
  // Stores the piece (the owner keeps the skin) and drops the cached bitmaps
  // built from it; a null Normal, BottomLeft, BottomCenter or BottomRight
  // becomes a blank transparent piece so the rows and frame can still be built.
  void SetPicture(TSkinPiece piece, const QImage& picture);
  const QImage& Picture(TSkinPiece piece) const { return pieces_[int(piece)]; }
  void SetPictureNormal(const QImage& p) { SetPicture(TSkinPiece::Normal, p); }
  void SetPictureNormalLeft(const QImage& p) { SetPicture(TSkinPiece::NormalLeft, p); }
  void SetPictureNormalRight(const QImage& p) { SetPicture(TSkinPiece::NormalRight, p); }
  void SetPictureSelect(const QImage& p) { SetPicture(TSkinPiece::Select, p); }
  void SetPictureSelectLeft(const QImage& p) { SetPicture(TSkinPiece::SelectLeft, p); }
  void SetPictureSelectRight(const QImage& p) { SetPicture(TSkinPiece::SelectRight, p); }
  void SetPictureInActive(const QImage& p) { SetPicture(TSkinPiece::InActive, p); }
  void SetPictureInActiveLeft(const QImage& p) { SetPicture(TSkinPiece::InActiveLeft, p); }
  void SetPictureInActiveRight(const QImage& p) { SetPicture(TSkinPiece::InActiveRight, p); }
  void SetPictureHeader(const QImage& p) { SetPicture(TSkinPiece::Header, p); }
  void SetPictureTopCategoryLeft(const QImage& p) { SetPicture(TSkinPiece::TopCategoryLeft, p); }
  void SetPictureTopCategoryCenter(const QImage& p) { SetPicture(TSkinPiece::TopCategoryCenter, p); }
  void SetPictureTopCategoryRight(const QImage& p) { SetPicture(TSkinPiece::TopCategoryRight, p); }
  void SetPictureBottomLeft(const QImage& p) { SetPicture(TSkinPiece::BottomLeft, p); }
  void SetPictureBottomCenter(const QImage& p) { SetPicture(TSkinPiece::BottomCenter, p); }
  void SetPictureBottomRight(const QImage& p) { SetPicture(TSkinPiece::BottomRight, p); }
  void SetPictureOverlay(const QImage& p) { SetPicture(TSkinPiece::Overlay, p); }
  void SetPictureUp(const QImage& p) { SetPicture(TSkinPiece::Up, p); }
  void SetPictureDown(const QImage& p) { SetPicture(TSkinPiece::Down, p); }
  void SetPictureUpOver(const QImage& p) { SetPicture(TSkinPiece::UpOver, p); }
  void SetPictureDownOver(const QImage& p) { SetPicture(TSkinPiece::DownOver, p); }
  void SetPictureSubItemCenter(const QImage& p) { SetPicture(TSkinPiece::SubItemCenter, p); }
  void SetPictureSubItemCenterLast(const QImage& p) { SetPicture(TSkinPiece::SubItemCenterLast, p); }
  void SetPictureSubSelect(const QImage& p) { SetPicture(TSkinPiece::SubSelect, p); }
  void SetPictureSubInActive(const QImage& p) { SetPicture(TSkinPiece::SubInActive, p); }
  void SetPictureExpand(const QImage& p) { SetPicture(TSkinPiece::Expand, p); }

  // A background shows the control; none hides it again.
  void SetBackgroundImage(const QImage& image);
  const QImage& BackgroundImage() const { return background_; }
  void SetBackgroundColor(int alpha, int red, int green, int blue);
  QColor BackgroundColor() const { return backgroundColor_; }

  // The cached bitmaps of the compositor; null while absent. A built bitmap
  // may be an empty image (a control narrower than its row ends).
  const QImage* CachedBitmap(TCachedBitmap which) const;
  void SetCachedBitmap(TCachedBitmap which, const QImage& bitmap);
  void DropCachedBitmap(TCachedBitmap which);
  // How often a cached bitmap was composed since construction.
  int CompositionCount(TCachedBitmap which) const { return compositions_[int(which)]; }
  // Builds every absent cached bitmap whose pieces and prerequisites are
  // there, in one pass, so one call can build a whole chain. Does nothing while
  // Updating or before the first paint made the drawing resources.
  void PrepareBitmaps();

  // --- Scale and sizes (screen pixels; scaled values truncate toward zero) ---
  void SetScaleFactor(float x, float y);
  float ScaleFactorX() const { return scaleFactorX_; }
  float ScaleFactorY() const { return scaleFactorY_; }
  int ScaleX(int v) const { return int(scaleFactorX_ * float(v)); }
  int ScaleY(int v) const { return int(scaleFactorY_ * float(v)); }
  int GetTopItemHeight() const { return ScaleY(TopHeight); }
  int GetTopItemLeftWidth() const { return ScaleX(TopLeftWidth); }
  int GetTopItemRightWidth() const { return ScaleX(TopRightWidth); }
  int GetNormalItemHeight() const { return ScaleY(NormalHeight); }
  int GetNormalItemLeftWidth() const { return ScaleX(NormalLeftWidth); }
  int GetNormalItemRightWidth() const { return ScaleX(NormalRightWidth); }
  int GetBottomItemHeight() const { return ScaleY(BottomHeight); }
  int GetBottomItemLeftWidth() const { return ScaleX(BottomLeftWidth); }
  int GetBottomItemRightWidth() const { return ScaleX(BottomRightWidth); }
  int GetItemNoCoverHeight() const { return ScaleY(ItemHeight); }
  int GetItemCoverHeight() const { return ScaleY(ItemWithCoverHeight); }
  int GetCoverSize() const { return GetItemCoverHeight() - 4; }
  // The row height every row computation uses: at a tiny scale the subclass's
  // height truncates to 0, and rows still need a height to divide by.
  int RowHeight() { return std::max(1, CalculateItemHeight()); }

  // --- Fonts --------------------------------------------------------------
  void SetListFont(TListFont which, const TFontSpec& font);
  const TFontSpec& ListFont(TListFont which) const { return fonts_[int(which)]; }
  // The drawing font and brush made from a list font (see ConvertTFont).
  const QFont& DrawingFont(TListFont which) const { return drawingFonts_[int(which)]; }
  const QBrush& FontBrush(TListFont which) const { return fontBrushes_[int(which)]; }
  void SetFont(const TFontSpec& f) { SetListFont(TListFont::Font, f); }
  void SetShadowFont(const TFontSpec& f) { SetListFont(TListFont::ShadowFont, f); }
  void SetCategoryFont(const TFontSpec& f) { SetListFont(TListFont::CategoryFont, f); }
  void SetCategoryShadowFont(const TFontSpec& f) { SetListFont(TListFont::CategoryShadowFont, f); }
  void SetExpandedFont(const TFontSpec& f) { SetListFont(TListFont::ExpandedFont, f); }
  void SetExpandedShadowFont(const TFontSpec& f) { SetListFont(TListFont::ExpandedShadowFont, f); }
  void SetSubFont(const TFontSpec& f) { SetListFont(TListFont::SubFont, f); }
  void SetSubShadowFont(const TFontSpec& f) { SetListFont(TListFont::SubShadowFont, f); }
  void SetCountFont(const TFontSpec& f) { SetListFont(TListFont::CountFont, f); }
  // A font of the font text's name, |height| x ScaleFactorY pixels (not truncated),
  // bold and italic only. Painting happens at 96 dots per inch, where the point
  // size carries the fractional pixel size exactly.
  QFont ConvertTFont(const TFontSpec& font) const;
  static qreal PixelSizeOf(const QFont& font);
  // Opaque, from the colour value as stored (blue-green-red, no system colours).
  static QBrush BrushOf(const TFontSpec& font);
  const QFont& SmallArialFont() const { return smallArialFont_; }
  const QFont& LargeArialFont() const { return largeArialFont_; }
  const QBrush& WhiteBrush() const { return whiteBrush_; }
  const QBrush& BackgroundBrush() const { return backgroundBrush_; }

  // --- Texts and flags ------------------------------------------------------
  void SetTitle(const QString& text);
  void SetAllText(const QString& text);
  void SetUpdateText(const QString& text);
  void SetLibraryEmptyText(const QString& text);
  void SetSongCountText(const QString& text);
  QString Title() const { return title_; }
  QString AllText() const { return tree_->AllText; }
  QString UpdateText() const { return updateText_; }
  QString EmptyText() const { return emptyText_; }
  QString SongCountText() const { return songCountText_; }
  void SetShowSubItems(bool on);
  void SetAlignLeft(bool on);
  void SetAnimate(bool on);
  void SetTransparent(bool on);
  void SetShowCovers(bool on);
  void SetGrouped(bool on) { tree_->Grouped = on; }
  void SetAutoSelectSubItems(bool on) { tree_->AutoSelectSubItems = on; }
  void SetShowAllSongsOnHeaderClick(bool on) { tree_->ShowAllSongsOnHeaderClick = on; }
  void SetFreeSongsOnExit(bool on) { tree_->FreeSongsOnExit = on; }
  void SetTag(int tag) { tree_->Tag = tag; }
  bool ShowSubItems() const { return tree_->ShowSubItems; }
  bool AlignLeft() const { return alignLeft_; }
  bool Animate() const { return animate_; }
  bool Transparent() const { return transparent_; }
  bool ShowCovers() const { return showCovers_; }
  bool Grouped() const { return tree_->Grouped; }
  bool AutoSelectSubItems() const { return tree_->AutoSelectSubItems; }
  bool ShowAllSongsOnHeaderClick() const { return tree_->ShowAllSongsOnHeaderClick; }
  bool FreeSongsOnExit() const { return tree_->FreeSongsOnExit; }
  int Tag() const { return tree_->Tag; }

  // --- Timers -----------------------------------------------------------
  // 10000 ms stops a pending timer at once (the next key starts it again).
  void SetToggleInterval(int ms);
  void SetKeyInterval(int ms);
  void SetPaintInterval(int ms);
  int Interval() const { return interval_; }
  int KeyInterval() const { return keyInterval_; }
  int PaintInterval() const { return paintInterval_; }
  // The paint tick runs while the list has something to move or watch and
  // rests once settled; a paint or an input that starts a movement wakes it.
  QTimer& PaintTimer() { return paintTimer_; }
  // Tests step the paint ticks themselves: the timer stays off.
  virtual void TickByHand();
  QTimer& ToggleTimer() { return toggleTimer_; }
  QTimer& KeyTimer() { return keyTimer_; }

  bool IsInitialized() const { return initialized_; }
  // Raises OnSubItemSelected for a real row; a null row does nothing.
  void FireSubItemSelected(TQuivListItem* row, int subIndex);

  // The off-screen picture the paint composes, sized to the control.
  QImage& Picture();

  // --- Painting -------------------------------------------------------------
  // Render hints of the three mode sets: composing cached bitmaps and covers,
  // every paint, and text (which nothing applies yet).
  static void SetGraphicsQualityOptions(QPainter& graphics);
  static void SetGraphicsOptions(QPainter& graphics);
  static void SetGraphicsTextOptions(QPainter& graphics);
  // Builds what is missing, then lays the background and the frame.
  void DrawBackGround(QPainter& graphics);
  // The text once at +ShadowOffset with the shadow font (when there is one),
  // then with the font; flags are Qt alignment flags, always on one line. A text
  // wider than the box is cut at its end with "…" (see TextFit).
  void DrawShadowText(QPainter& graphics, const QString& text, int x, int y, int width, int height,
                      const QFont& font, const QBrush& brush, const QFont* shadowFont,
                      const QBrush& shadowBrush, int flags);
  // Text without a shadow, one line per line of text, each cut with "…" to the
  // box's width.
  void DrawTextLines(QPainter& graphics, const QString& text, const QRectF& box, const QFont& font,
                     const QBrush& brush, int flags);
  // Told of every text the two above draw; none by default.
  void SetTextProbe(TextDrawingProbe* probe) { textProbe_ = probe; }
  // The page arrows in the right end-piece column: up when scrolled by at
  // least one row, down when moreBelow.
  void DrawPageUpDown(QPainter& graphics, bool moreBelow);
  // The last layer: the update screen, the enlarged cover and the overlay.
  void DrawOverlay(QPainter& graphics);
  // The edge of the enlarged cover: the list area's height less 20 in a wide
  // control, its width less 20 in a tall one.
  int EnlargedCoverEdge() const;

  // --- Browse tree view ---------------------------------------------------
  void Repaint() override;
  int GetVisibleRowCount() override;
  int GetMarginRows() const override { return MarginRows; }
  bool IsUpdating() const override { return Updating; }
  void RestartToggleTimer() override;
  void SubItemSelected(TQuivListItem* row, int subIndex, bool grouped) override;
  void Collapsed() override;

  // --- Input (TQuivListControlInput.cpp) -------------------------------------
  // A steady clock in ms; not owned; null: the system's.
  void SetClock(const SteadyClock* clock) { clock_ = clock ? clock : &SteadyClock::System(); }
  quint32 Now() const { return clock_->Now(); }
  // Where the pointer is, in the client coordinates of the main window (the
  // control's top-level window); the paint tick's hover check reads it. Not
  // owned; null: the real pointer.
  void SetPointerSource(const PointerSource* source) { pointer_ = source ? source : &realPointer_; }

  // The handlers the widget events call and the subclasses' overrides chain
  // to; touch is set for a press or release that came from a touch screen.
  virtual void MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, bool touch, int x, int y);
  virtual void MouseMove(Qt::KeyboardModifiers shift, bool touch, int x, int y);
  virtual void MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, bool touch, int x, int y);
  // One step of a single-finger vertical pan; inertia steps come as moves.
  enum class PanPhase { Begin, Move, End };
  void DoPan(PanPhase phase, QPoint location);
  // One wheel message: any positive delta pages up, else down.
  bool DoMouseWheel(Qt::KeyboardModifiers shift, int wheelDelta);
  // The key is left as the handling leaves it: 0 when the list used it.
  virtual void KeyDown(int& key, Qt::KeyboardModifiers shift);
  void MoveUp(bool byKey);
  void MoveDown(bool byKey);
  void ScrollUp();
  void ScrollDown();
  // The pan keeps moving after the finger lifts until its speed has run out.
  bool PanInertiaRunning() const { return panInertia_; }

  // --- Published values read and written by the painting and input --------
  int ItemHeight = 50;            // design pixels, row without cover
  int ItemWithCoverHeight = 100;  // design pixels, row with cover
  QString ShortCutUp = QStringLiteral("Up");
  QString ShortCutDown = QStringLiteral("Down");
  QString ShortCutPageUp = QStringLiteral("PgUp");
  QString ShortCutPageDown = QStringLiteral("PgDn");
  QString ShortCutSelect = QStringLiteral("Enter");

  // Design sizes measured from the pieces by the compositor; 0 until then.
  int TopHeight = 0, TopLeftWidth = 0, TopRightWidth = 0;
  int NormalHeight = 0, NormalLeftWidth = 0, NormalRightWidth = 0;
  int BottomHeight = 0, BottomLeftWidth = 0, BottomRightWidth = 0;

  std::atomic<bool> Updating{false};  // read by the import thread's filing
  int UpdateNesting = 0;
  int VisibleRowCount = 0;
  int MarginRows = 1;
  int ShadowOffset = 2;
  CoverCache* CoverHandler = nullptr;  // the owner's cover cache, not owned
  TSongPtr RequestedCoverSong;
  QImage EnlargedCover;
  QString FindText;
  int KeyTicks = 0;
  quint32 TickBase = 0;
  int DragBaseX = -1, DragBaseY = -1, DragLastX = -1, DragLastY = -1;
  int SpeedX = 0, SpeedY = 0;
  bool UpHover = false, DownHover = false;
  int HoverTicks = 0;
  QPoint PanLastPoint;

 signals:
  void OnSubItemSelected(TQuivListControl* sender, TQuivListItem* row, int subIndex, bool grouped);
  void OnCollapse(TQuivListControl* sender);
  void OnMouseDown(TQuivListControl* sender, Qt::MouseButton button, Qt::KeyboardModifiers shift, int x,
                   int y);
  void OnMouseMove(TQuivListControl* sender, Qt::KeyboardModifiers shift, int x, int y);
  void OnMouseUp(TQuivListControl* sender, Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
  // Every key that passed the first checks, after the list's own handling; a
  // receiver may change the key.
  void OnKeyDown(TQuivListControl* sender, int& key, Qt::KeyboardModifiers shift);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  bool event(QEvent* event) override;
  // Makes the drawing fonts and brushes; the first paint does it once.
  void MakeDrawingResources();
  // The paint every list follows: nothing before the control has a parent,
  // its drawing resources and its background; then background and frame, the
  // rows (not while Updating), the overlay, drawLast (always, over the
  // overlay), and the picture shown at once.
  using RowPainter = std::function<void(QPainter&)>;
  void PaintFrame(const RowPainter& drawRows, const RowPainter& drawLast = nullptr);
  // A writer's repaint: none while Updating, as every subclass's outermost
  // EndUpdate paints, and the frame on show stays until then.
  void PaintUnlessUpdating();
  // Whether the next paint tick has something to do: a fling, a hover at an
  // arrow, a pan's inertia, a control waiting to be shown. A subclass adds its
  // own movements.
  virtual bool TickHasWork();
  // Starts the paint tick unless it runs or the tests step it.
  void WakePaintTimer();
  bool TicksByHand() const { return handTicks_; }
  void hideEvent(QHideEvent* event) override;

 private:
  void ComposeNormalRow();
  void ComposeFrame();
  bool HasFramePieces() const;
  // Whole rows of RowHeight between the top and bottom bands at the present
  // size, scale and skin.
  int RowsThatFit();
  void ComposeRow(TCachedBitmap which, TSkinPiece piece);
  void ComposeOverlay();
  void StoreComposition(TCachedBitmap which, const QImage& bitmap);
  bool Has(TCachedBitmap which) const { return cached_[int(which)].has_value(); }
  bool HasPiece(TSkinPiece piece) const { return !pieces_[int(piece)].isNull(); }
  void MakeEnlargedCover();
  void ShowPicture();
  void DropCachedBitmaps(std::initializer_list<TCachedBitmap> which);
  void DropAllCachedBitmapsButBackground();
  void InitInput();
  bool CoverPress(int row, int x, int y);
  void BringRowIntoView(int row);
  void TypeToFind(const QString& text);
  void Fling();
  void HoverTick();
  void PanInertiaStep();
  void TouchEvent(QTouchEvent* event);

  TBrowseTree ownTree_;
  TBrowseTree* tree_ = &ownTree_;  // never null
  bool givenTree_ = false;         // shown a tree of another owner at some time
  QImage pieces_[kSkinPieceCount];
  QImage background_;
  std::array<std::optional<QImage>, kCachedBitmapCount> cached_;
  std::array<int, kCachedBitmapCount> compositions_{};
  QImage picture_;
  bool inPaintEvent_ = false;
  TextDrawingProbe* textProbe_ = nullptr;

  TFontSpec fonts_[kListFontCount];
  QFont drawingFonts_[kListFontCount];
  QBrush fontBrushes_[kListFontCount];
  QFont smallArialFont_;
  QFont largeArialFont_;
  QBrush whiteBrush_;
  QBrush backgroundBrush_;
  QColor backgroundColor_{0, 0, 0, 180};

  float scaleFactorX_ = 1.0f;
  float scaleFactorY_ = 1.0f;
  QString title_;
  QString updateText_ = QStringLiteral("Updating...");
  QString emptyText_ = QStringLiteral("Library is Empty");
  QString songCountText_ = QStringLiteral("Songs");
  bool alignLeft_ = false;
  bool animate_ = false;
  bool transparent_ = true;
  bool showCovers_ = true;
  bool initialized_ = false;
  int interval_ = 200;
  int keyInterval_ = 200;
  int paintInterval_ = 50;
  QTimer paintTimer_;
  bool handTicks_ = false;
  QTimer toggleTimer_;
  QTimer keyTimer_;

  const SteadyClock* clock_ = &SteadyClock::System();
  MainWindowPointer realPointer_{this};
  const PointerSource* pointer_ = &realPointer_;
  int wheelRemainder_ = 0;  // touchpads send parts of a notch
  // The pan's recent points (time, y) for the speed at the lift, and the
  // inertia that spends it.
  struct PanSample {
    quint32 time;
    int y;
  };
  PanSample panSamples_[8]{};
  int panSampleCount_ = 0;
  bool panInertia_ = false;
  double panVelocity_ = 0;  // pixels per ms, positive downward
  double panY_ = 0;
  QPoint panPoint_;
};
