/*
 * Enlarges small row fonts after the base class has set them.
 */
#include "controls/TouchRowDelegate.h"

#include "controls/TextContrast.h"

void TouchRowDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
  QStyledItemDelegate::initStyleOption(option, index);
  option->font = TextContrast::AtLeast(option->font, minimumPixels_);
  // The old metrics would still measure the smaller font.
  option->fontMetrics = QFontMetrics(option->font);
}
