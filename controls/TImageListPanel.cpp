/*
 * Keeps a list of pre-scaled pictures and an index into it, and paints the indexed one with the
 * arrows that still lead somewhere. Painting and touch handling share the same index tests, so an
 * arrow responds only while it is drawn. The index moves by touch, by SetItemIndex or by a new
 * list, and of these only SetItemIndex emits OnItemChanged.
 */
#include "controls/TImageListPanel.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace {

// The browser, volume and media keys: the only keys the owner hears of, since the list itself
// steps by touch alone.
bool IsBrowserOrMediaKey(int key) {
  switch (key) {
    case Qt::Key_Back:
    case Qt::Key_Forward:
    case Qt::Key_Refresh:
    case Qt::Key_Stop:
    case Qt::Key_Search:
    case Qt::Key_Favorites:
    case Qt::Key_HomePage:
    case Qt::Key_VolumeMute:
    case Qt::Key_VolumeDown:
    case Qt::Key_VolumeUp:
    case Qt::Key_MediaNext:
    case Qt::Key_MediaPrevious:
    case Qt::Key_MediaStop:
      return true;
    default:
      return false;
  }
}

}  // namespace

TImageListPanel::TImageListPanel(QWidget* parent) : QWidget(parent) {
  QFont tahoma(QStringLiteral("Tahoma"), 16);
  tahoma.setBold(true);
  setFont(tahoma);
  QPalette white = palette();
  white.setColor(QPalette::WindowText, Qt::white);
  white.setColor(QPalette::Text, Qt::white);
  setPalette(white);
  // A plain widget takes no focus by default, and without focus keyPressEvent would not be
  // reached.
  setFocusPolicy(Qt::StrongFocus);
}

TImageListPanel::~TImageListPanel() = default;

void TImageListPanel::SetUpPicture(const QImage& value) {
  // A deep copy, so later changes to the caller's pixel buffer cannot show up here.
  pictureUp_ = value.copy();
  update();
}

void TImageListPanel::SetDownPicture(const QImage& value) {
  pictureDown_ = value.copy();
  update();
}

void TImageListPanel::SetItemIndex(int value) {
  // The value is not clamped. With three items, -1 shows no picture but still offers the down
  // arrow, which leads to item 0.
  itemIndex_ = value;
  update();
  emit OnItemChanged();
}

void TImageListPanel::SetPictures(const QList<QImage>& pictures) {
  items_.clear();
  // Reset before filling, so an empty list ends at -1, where neither arrow is drawn: -1 is not
  // below Count() - 1, which is also -1.
  itemIndex_ = -1;
  for (const QImage& picture : pictures) {
    items_.append(picture.scaled(kItemSide, kItemSide, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
  }
  if (!items_.isEmpty()) itemIndex_ = 0;
  update();
}

QImage TImageListPanel::GetCurrentPicture() const {
  return HasCurrentItem() ? items_.at(itemIndex_) : QImage();
}

QPoint TImageListPanel::UpArrowOrigin() const {
  return QPoint((width() - pictureUp_.width()) / 2, kArrowMargin);
}

QPoint TImageListPanel::DownArrowOrigin() const {
  return QPoint((width() - pictureDown_.width()) / 2, height() - pictureDown_.height() - kArrowMargin);
}

// The arrows answer only strictly inside their pictures: a touch on the border line is a miss.
bool TImageListPanel::InsideUpArrow(const QPoint& point) const {
  // On a panel 400 wide, an arrow 60 wide and 40 high gives left 170, so x from 171 to 229 and y
  // from 11 to 49 hit.
  const int left = (width() - pictureUp_.width()) / 2;
  return point.x() > left && point.x() < width() - left && point.y() > kArrowMargin &&
         point.y() < pictureUp_.height() + kArrowMargin;
}

bool TImageListPanel::InsideDownArrow(const QPoint& point) const {
  // Measured from the bottom edge: with a height of 600 and an arrow 40 high, y from 551 to 589
  // hits.
  const int left = (width() - pictureDown_.width()) / 2;
  return point.x() > left && point.x() < width() - left &&
         point.y() > height() - kArrowMargin - pictureDown_.height() && point.y() < height() - kArrowMargin;
}

void TImageListPanel::paintEvent(QPaintEvent* /*event*/) {
  QImage frame(size(), QImage::Format_ARGB32_Premultiplied);
  frame.fill(Qt::black);
  {
    // The inner block ends this painter before the frame is drawn to the widget, so the image is
    // complete by then.
    QPainter painter(&frame);
    if (HasCurrentItem()) {
      painter.drawImage(QPoint((width() - kItemSide) / 2, (height() - kItemSide) / 2), items_.at(itemIndex_));
    }
    if (itemIndex_ > 0) painter.drawImage(UpArrowOrigin(), pictureUp_);
    if (itemIndex_ < Count() - 1) painter.drawImage(DownArrowOrigin(), pictureDown_);
  }
  QPainter(this).drawImage(0, 0, frame);
}

void TImageListPanel::mouseReleaseEvent(QMouseEvent* event) {
  QWidget::mouseReleaseEvent(event);
  if (event->button() != Qt::LeftButton || items_.isEmpty()) return;
  const QPoint point = event->position().toPoint();
  // A touch steps quietly: OnItemChanged is for the owner's own moves.
  if (itemIndex_ > 0 && InsideUpArrow(point)) {
    --itemIndex_;
  } else if (itemIndex_ < Count() - 1 && InsideDownArrow(point)) {
    // Being the else branch, this keeps one touch to one step; where a low panel makes the arrows
    // overlap, the up arrow wins.
    ++itemIndex_;
  }
  update();
}

void TImageListPanel::keyPressEvent(QKeyEvent* event) {
  // Every key stops here, so none moves the focus or reaches the window by way of this panel.
  event->accept();
  // Qt owns the event and it may be gone after this handler, so receivers must use the pointer
  // during the emit and not keep it.
  if (!items_.isEmpty() && IsBrowserOrMediaKey(event->key())) emit OnKeyDown(event);
}
