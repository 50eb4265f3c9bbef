/*
 * Paints the option rows by hand and turns a left-button release into a new check state. Both
 * paint and editorEvent read the row afresh from the index's roles and flags, and the toggle goes
 * back through the model's setData, so the delegate itself holds no row state.
 */
#include "settings/PropertyRowDelegate.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>

#include "core/FontSpec.h"
#include "core/TOptionListModel.h"

namespace {
// The check box square and the gap before the text, in pixels.
constexpr int kBoxSize = 12;
constexpr int kGap = 4;

QFont rowFont() {
  QFont font(QStringLiteral("Tahoma"));
  font.setPixelSize(PropertyRowDelegate::kFontPixels);
  font.setBold(true);
  return font;
}
}  // namespace

void PropertyRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const {
  const bool header = index.data(TOptionListModel::HeaderRole).toBool();
  const bool enabled = index.flags().testFlag(Qt::ItemIsEnabled);
  const QRect area = option.rect;
  painter->save();
  painter->fillRect(area, header ? ColorToQColor(kHeaderColor) : QColor(Qt::black));
  QRect textArea = area.adjusted(kGap, 0, -kGap, 0);
  if (!header) {
    // Centred vertically: in a row 18 pixels high the box starts (18 - 12) / 2 = 3 pixels below
    // the top.
    const QRect box(area.left() + kGap, area.top() + (area.height() - kBoxSize) / 2, kBoxSize, kBoxSize);
    painter->setPen(QPen(enabled ? Qt::white : Qt::gray, 1));
    painter->setBrush(Qt::NoBrush);
    // With a one-pixel pen drawRect reaches one pixel past the rectangle's width and height, so
    // the rectangle is shrunk to keep the outline within 12 pixels.
    painter->drawRect(box.adjusted(0, 0, -1, -1));
    if (index.data(Qt::CheckStateRole).toInt() == Qt::Checked) {
      painter->setPen(QPen(enabled ? Qt::white : Qt::gray, 2));
      // For a box at (4, 3) the tick runs from (6, 8) down to (9, 12), then up to (13, 5).
      painter->drawLine(box.left() + 2, box.center().y(), box.center().x(), box.bottom() - 2);
      painter->drawLine(box.center().x(), box.bottom() - 2, box.right() - 2, box.top() + 2);
    }
    // right() is the box's last pixel, hence the extra 1: with the row at 0 the text starts at 15
    // + 1 + 4 = 20.
    textArea.setLeft(box.right() + 1 + kGap);
  }
  if (option.state.testFlag(QStyle::State_Selected) && !header) {
    painter->fillRect(textArea, QColor(255, 255, 255, 40));
  }
  painter->setFont(rowFont());
  painter->setPen(enabled || header ? Qt::white : Qt::gray);
  painter->drawText(textArea, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                    index.data(Qt::DisplayRole).toString());
  painter->restore();
}

QSize PropertyRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
  return QSize(option.rect.width() > 0 ? option.rect.width() : 200, kRowHeight);
}

bool PropertyRowDelegate::editorEvent(QEvent* event, QAbstractItemModel* model,
                                      const QStyleOptionViewItem& option, const QModelIndex& index) {
  // Only the release counts, so a click made of press and release toggles once.
  if (event->type() != QEvent::MouseButtonRelease) return false;
  const auto* mouse = static_cast<QMouseEvent*>(event);
  if (mouse->button() != Qt::LeftButton || !option.rect.contains(mouse->position().toPoint())) return false;
  const Qt::ItemFlags flags = index.flags();
  if (!flags.testFlag(Qt::ItemIsUserCheckable) || !flags.testFlag(Qt::ItemIsEnabled)) return false;
  const bool checked = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
  // The result tells the view whether the event was used, so a change the model refuses counts as
  // unhandled.
  return model->setData(index, checked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
}
