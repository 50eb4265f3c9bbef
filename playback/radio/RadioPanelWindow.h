#pragma once
// What radio mode asks of the main window: the radio panel, its station tree and the windows the
// panel covers. Station nodes are the tree's items; a node's path is the station's playlist as it
// is opened ("unknown" for a station without one).

#include <QString>

class QTreeWidgetItem;

class RadioPanelWindow {
 public:
  virtual ~RadioPanelWindow() = default;

  virtual bool PanelVisible() = 0;
  virtual void ShowPanel() = 0;
  virtual void HidePanel() = 0;
  // The karaoke, cover and now-playing cover windows go off-screen while the panel shows.
  virtual void ParkCoveringWindows() = 0;
  // Whether a guest may switch radio mode now: the shortcut password passes and no library scan runs.
  virtual bool MayToggleRadio() = 0;

  // The first node of the tree, in tree order, whose text is this; null when none.
  virtual QTreeWidgetItem* FindNode(const QString& text) = 0;
  virtual void SelectNode(QTreeWidgetItem* node) = 0;
  virtual QString StationPath(const QTreeWidgetItem* node) = 0;
};
