#pragma once
// A touch list of pictures shown one at a time, each as a 300×300 square in the middle of a
// black panel, with an "up" arrow picture above it while there is an item before and a "down"
// arrow picture below it while there is one after. Touching an arrow steps to the neighbour.

#include <QImage>
#include <QList>
#include <QWidget>

class QKeyEvent;

class TImageListPanel : public QWidget {
  Q_OBJECT
  Q_PROPERTY(QImage PictureUp READ PictureUp WRITE SetUpPicture)
  Q_PROPERTY(QImage PictureDown READ PictureDown WRITE SetDownPicture)
  Q_PROPERTY(int ItemHeight READ ItemHeight WRITE SetItemHeight)
  Q_PROPERTY(int ItemIndex READ ItemIndex WRITE SetItemIndex NOTIFY OnItemChanged)
 public:
  // Every item is scaled to this square, whatever ItemHeight says.
  static constexpr int kItemSide = 300;
  // Gap between an arrow and the panel's top or bottom edge.
  static constexpr int kArrowMargin = 10;

  explicit TImageListPanel(QWidget* parent = nullptr);
  ~TImageListPanel() override;

  void SetUpPicture(const QImage& value);
  const QImage& PictureUp() const { return pictureUp_; }
  void SetDownPicture(const QImage& value);
  const QImage& PictureDown() const { return pictureDown_; }
  // Kept for the callers that set it; the items stay kItemSide tall.
  void SetItemHeight(int value) { itemHeight_ = value; }
  int ItemHeight() const { return itemHeight_; }

  // Stores the index (-1 for none), repaints and reports OnItemChanged.
  void SetItemIndex(int value);
  int ItemIndex() const { return itemIndex_; }

  // Replaces the items with square copies of the pictures and shows the first one, without
  // OnItemChanged; an empty list leaves nothing shown.
  void SetPictures(const QList<QImage>& pictures);
  int Count() const { return int(items_.size()); }
  // The shown item, or a null picture when none is shown.
  QImage GetCurrentPicture() const;
  // The shown item needs no highlight of its own; kept for the callers that ask for one.
  void PaintSelected() {}

 signals:
  void OnItemChanged();
  // For the owner's own use: the panel itself never reports it.
  void OnItemSelected(int index);
  // A browser, volume or media key pressed while the panel holds items.
  void OnKeyDown(QKeyEvent* event);

 protected:
  void paintEvent(QPaintEvent* event) override;
  // A touch acts on its release, so a finger that slides off an arrow steps nowhere.
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  bool HasCurrentItem() const { return itemIndex_ >= 0 && itemIndex_ < Count(); }
  // The arrows' places at the panel's current size.
  QPoint UpArrowOrigin() const;
  QPoint DownArrowOrigin() const;
  bool InsideUpArrow(const QPoint& point) const;
  bool InsideDownArrow(const QPoint& point) const;

  QImage pictureUp_;
  QImage pictureDown_;
  QList<QImage> items_;
  int itemHeight_ = kItemSide;
  int itemIndex_ = -1;
};
