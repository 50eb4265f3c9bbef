/*
 * Mirrors each selection change of a view into the tick boxes of its rows, with the model holding
 * the ticks.
 */
#include "library/playlistmanager/SelectionTicks.h"

#include <QItemSelectionModel>
#include <QTableView>

#include "library/SongTableModel.h"

SelectionTicks::SelectionTicks(QTableView* view, SongTableModel* rows) : QObject(view), rows_(rows) {
  rows->SetCheckable(true);
  // The connection is to the current selection model; a later setModel on the view would leave it
  // behind.
  connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          &SelectionTicks::SelectionChanged);
}

void SelectionTicks::SelectionChanged(const QItemSelection& selected, const QItemSelection& deselected) {
  // Rows in neither set keep their ticks, including those set by hand.
  for (const QItemSelectionRange& range : deselected) rows_->SetTicked(range.top(), range.bottom(), false);
  for (const QItemSelectionRange& range : selected) rows_->SetTicked(range.top(), range.bottom(), true);
}
