/*
 * Files a station under its genre and leaves it selected; the returned item belongs to its genre
 * node, which the tree owns.
 */
#include "mainwindow/RadioTreeNodes.h"

#include <QTreeWidget>

QTreeWidgetItem* AddStationNode(QTreeWidget* tree, const QString& genre, const QString& station,
                                const QString& path) {
  QTreeWidgetItem* genreNode = nullptr;
  // The match is exact, so "Jazz" and "jazz" become two genres.
  for (int i = 0; i < tree->topLevelItemCount() && !genreNode; ++i)
    if (tree->topLevelItem(i)->text(0) == genre) genreNode = tree->topLevelItem(i);
  if (!genreNode) genreNode = new QTreeWidgetItem(tree, {genre});
  auto* stationNode = new QTreeWidgetItem(genreNode, {station});
  stationNode->setData(0, Qt::UserRole, path);
  tree->sortItems(0, Qt::AscendingOrder);
  tree->setCurrentItem(stationNode);
  return stationNode;
}
