#pragma once
// The main window's radio panel and station tree as radio mode uses them.

#include "playback/radio/RadioPanelWindow.h"

class AccessPasswords;
class PlayerWindow;
class QTreeWidget;
class QWidget;
class RadioStationTree;

class MainFormRadioPanel : public RadioPanelWindow {
 public:
  // All outlive this; screen is the playback's window, whose karaoke window the panel parks.
  MainFormRadioPanel(QWidget& panel, QTreeWidget& tree, RadioStationTree& stations,
                     AccessPasswords& passwords, PlayerWindow& screen)
      : panel_(panel), tree_(tree), stations_(stations), passwords_(passwords), screen_(screen) {}

  bool PanelVisible() override;
  void ShowPanel() override;
  void HidePanel() override;
  void ParkCoveringWindows() override;
  bool MayToggleRadio() override;
  QTreeWidgetItem* FindNode(const QString& text) override;
  void SelectNode(QTreeWidgetItem* node) override;
  QString StationPath(const QTreeWidgetItem* node) override;

 private:
  QWidget& panel_;
  QTreeWidget& tree_;
  RadioStationTree& stations_;
  AccessPasswords& passwords_;
  PlayerWindow& screen_;
};
