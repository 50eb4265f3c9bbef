/*
 * Inserts stations through AddStationNode and checks that each joins or creates its genre node,
 * that both levels stay sorted, and that the new node is selected and carries its path.
 */
#include "mainwindow/RadioTreeNodes.h"

#include <gtest/gtest.h>

#include <QTreeWidget>

namespace {
// Gives one line per genre with its stations in tree order, so a comparison covers order and
// grouping together.
QStringList treeText(const QTreeWidget& tree) {
  QStringList lines;
  for (int i = 0; i < tree.topLevelItemCount(); ++i) {
    const QTreeWidgetItem* genre = tree.topLevelItem(i);
    QStringList stations;
    for (int j = 0; j < genre->childCount(); ++j) stations << genre->child(j)->text(0);
    lines << genre->text(0) + QStringLiteral(": ") + stations.join(QLatin1Char(','));
  }
  return lines;
}
}  // namespace

TEST(RadioTreeNodes, AStationJoinsTheFirstNodeOfItsGenreAndTheTreeStaysSorted) {
  QTreeWidget tree;
  // Added against the alphabet on both levels, so insertion order alone would fail.
  AddStationNode(&tree, QStringLiteral("Rock"), QStringLiteral("Zeta FM"), QStringLiteral("/r/z.pls"));
  AddStationNode(&tree, QStringLiteral("Jazz"), QStringLiteral("Blue"), QStringLiteral("/r/b.pls"));
  QTreeWidgetItem* added =
      AddStationNode(&tree, QStringLiteral("Rock"), QStringLiteral("Alpha"), QStringLiteral("/r/a.pls"));
  EXPECT_EQ(treeText(tree),
            (QStringList{QStringLiteral("Jazz: Blue"), QStringLiteral("Rock: Alpha,Zeta FM")}));
  EXPECT_EQ(added->data(0, Qt::UserRole).toString(), QStringLiteral("/r/a.pls"));
  EXPECT_EQ(tree.currentItem(), added);
}
