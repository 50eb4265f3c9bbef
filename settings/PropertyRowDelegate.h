#pragma once
// Draws the option list's rows: white bold text on black with a check box,
// header rows white on their own colour without one, every row 18 pixels high.

#include <QStyledItemDelegate>

class PropertyRowDelegate : public QStyledItemDelegate {
  Q_OBJECT
 public:
  static constexpr int kRowHeight = 18;
  static constexpr int kFontPixels = 15;
  // The header rows' background as the window resource gives it (a TColor).
  static constexpr int kHeaderColor = 3637973;

  using QStyledItemDelegate::QStyledItemDelegate;

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  // A press on an option row's check box or text toggles it (touch: the whole row).
  bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;
};
