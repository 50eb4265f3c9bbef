#pragma once
// The tick boxes of a song table follow its selection: selecting a row ticks
// it, deselecting clears it. A click on a box itself toggles only that box and
// leaves the selection as it is, so rows can be gathered without holding Ctrl
// on a touch screen.

#include <QObject>
#include <QRect>

class QItemSelection;
class QModelIndex;
class QTableView;
class SongTableModel;

class SelectionTicks : public QObject {
  Q_OBJECT
 public:
  // Both outlive this object, which the view owns.
  SelectionTicks(QTableView* view, SongTableModel* rows);

  // Where the tick box of a row's first cell is drawn, in viewport coordinates.
  static QRect TickBoxRect(const QTableView* view, const QModelIndex& index);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void SelectionChanged(const QItemSelection& selected, const QItemSelection& deselected);

  QTableView* view_;
  SongTableModel* rows_;
};
