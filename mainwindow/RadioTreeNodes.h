#pragma once
// Filing a station in the station tree: under the first genre node of that
// text (made when missing), the tree then sorted.

#include <QString>

class QTreeWidget;
class QTreeWidgetItem;

// Adds the station node (its data the station file's path), sorts the tree
// and returns the new node.
QTreeWidgetItem* AddStationNode(QTreeWidget* tree, const QString& genre, const QString& station,
                                const QString& path);
