#pragma once
// A two-level tree widget as text, one line a top-level item: "Group: child,child".

#include <QStringList>
#include <QTreeWidget>

inline QStringList treeText(const QTreeWidget& tree) {
  QStringList lines;
  for (int i = 0; i < tree.topLevelItemCount(); ++i) {
    const QTreeWidgetItem* group = tree.topLevelItem(i);
    QStringList children;
    for (int j = 0; j < group->childCount(); ++j) children << group->child(j)->text(0);
    lines << group->text(0) + QStringLiteral(": ") + children.join(QLatin1Char(','));
  }
  return lines;
}
