#pragma once
// The radio panel as radio mode sees it, over a real station tree: groups at the top level, each
// station node holding its playlist path. Counts what radio mode asked of it.

#include <QTreeWidget>

#include "playback/radio/RadioPanelWindow.h"
#include "tests/support/TestStep.h"

class FakeRadioPanel : public RadioPanelWindow {
 public:
  bool PanelVisible() override {
    ++visibilityChecks;
    if (duringVisibilityCheck) duringVisibilityCheck->Run();
    return visible;
  }
  void ShowPanel() override { visible = true; }
  void HidePanel() override { visible = false; }
  void ParkCoveringWindows() override { ++parks; }
  bool MayToggleRadio() override {
    ++toggleChecks;
    return mayToggle;
  }
  QTreeWidgetItem* FindNode(const QString& text) override {
    for (QTreeWidgetItemIterator node(&tree); *node; ++node)
      if ((*node)->text(0) == text) return *node;
    return nullptr;
  }
  void SelectNode(QTreeWidgetItem* node) override { tree.setCurrentItem(node); }
  QString StationPath(const QTreeWidgetItem* node) override { return node->data(0, Qt::UserRole).toString(); }

  // Files a station under its group (made when missing) and returns its node.
  QTreeWidgetItem* addStation(const QString& group, const QString& name, const QString& path) {
    QTreeWidgetItem* parent = nullptr;
    for (int i = 0; i < tree.topLevelItemCount() && !parent; ++i)
      if (tree.topLevelItem(i)->text(0) == group) parent = tree.topLevelItem(i);
    if (!parent) parent = new QTreeWidgetItem(&tree, {group});
    auto* node = new QTreeWidgetItem(parent, {name});
    node->setData(0, Qt::UserRole, path);
    return node;
  }

  QTreeWidget tree;
  bool visible = false;
  bool mayToggle = true;
  int parks = 0;
  int toggleChecks = 0;
  // Radio mode's stop asks this first: a pick's radio stop counts here, and a test runs a step
  // inside it (a nested pick, a failure).
  int visibilityChecks = 0;
  TestStep* duringVisibilityCheck = nullptr;
};
