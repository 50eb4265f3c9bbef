#pragma once
// The tick boxes of a song table follow its selection: selecting a row ticks
// it, deselecting clears it. A click on a box itself goes to the item
// delegate, which toggles only that box and leaves the selection as it is, so
// rows can be gathered without holding Ctrl on a touch screen.

#include <QObject>

class QItemSelection;
class QTableView;
class SongTableModel;

class SelectionTicks : public QObject {
  Q_OBJECT
 public:
  // Both outlive this object, which the view owns; the view shows rows already.
  SelectionTicks(QTableView* view, SongTableModel* rows);

 private:
  void SelectionChanged(const QItemSelection& selected, const QItemSelection& deselected);

  SongTableModel* rows_;
};
