#pragma once
// The rows of a pop-up list a guest touches: plain item rows, so the style
// sheets' colours apply, in text at least a given pixel height whatever font
// the list hands its rows (a combo box hands its own, sized for the box).

#include <QStyledItemDelegate>

class TouchRowDelegate : public QStyledItemDelegate {
  Q_OBJECT
 public:
  explicit TouchRowDelegate(QObject* parent = nullptr) : QStyledItemDelegate(parent) {}

  void SetMinimumPixels(int pixels) { minimumPixels_ = pixels; }
  int MinimumPixels() const { return minimumPixels_; }

 protected:
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

 private:
  int minimumPixels_ = 0;
};
