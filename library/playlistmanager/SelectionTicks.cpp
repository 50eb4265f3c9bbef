#include "library/playlistmanager/SelectionTicks.h"

#include <QItemSelectionModel>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTableView>

#include "library/SongTableModel.h"

SelectionTicks::SelectionTicks(QTableView* view, SongTableModel* rows)
    : QObject(view), view_(view), rows_(rows) {
  rows->SetCheckable(true);
  connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          &SelectionTicks::SelectionChanged);
  view->viewport()->installEventFilter(this);
}

QRect SelectionTicks::TickBoxRect(const QTableView* view, const QModelIndex& index) {
  if (!index.isValid() || index.column() != SongTableModel::kArtist) return {};
  QStyleOptionViewItem option;
  option.initFrom(view);
  option.widget = view;
  option.font = view->font();
  option.rect = view->visualRect(index);
  option.features = QStyleOptionViewItem::HasCheckIndicator;
  return view->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, view);
}

void SelectionTicks::SelectionChanged(const QItemSelection& selected, const QItemSelection& deselected) {
  for (const QItemSelectionRange& range : deselected) rows_->SetTicked(range.top(), range.bottom(), false);
  for (const QItemSelectionRange& range : selected) rows_->SetTicked(range.top(), range.bottom(), true);
}

bool SelectionTicks::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease &&
      type != QEvent::MouseButtonDblClick)
    return QObject::eventFilter(watched, event);
  auto* mouse = static_cast<QMouseEvent*>(event);
  if (mouse->button() != Qt::LeftButton) return QObject::eventFilter(watched, event);
  const QPoint position = mouse->position().toPoint();
  const QModelIndex index = view_->indexAt(position);
  // Only the box's own press toggles; its release and double click are kept
  // from the view, which would otherwise select the row or toggle again.
  if (!TickBoxRect(view_, index).contains(position)) return QObject::eventFilter(watched, event);
  if (type == QEvent::MouseButtonPress) rows_->SetTicked(index.row(), index.row(), !rows_->IsTicked(index.row()));
  return true;
}
