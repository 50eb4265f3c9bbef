#pragma once
// The main window's radio panel and station tree as radio mode uses them.

#include "playback/radio/RadioPanelWindow.h"

class TMainForm;

class MainFormRadioPanel : public RadioPanelWindow {
 public:
  explicit MainFormRadioPanel(TMainForm& form) : form_(form) {}

  bool PanelVisible() override;
  void ShowPanel() override;
  void HidePanel() override;
  void ParkCoveringWindows() override;
  bool MayToggleRadio() override;
  QTreeWidgetItem* FindNode(const QString& text) override;
  void SelectNode(QTreeWidgetItem* node) override;
  QString StationPath(const QTreeWidgetItem* node) override;

 private:
  TMainForm& form_;
};
