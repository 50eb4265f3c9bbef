#pragma once
// The main window's popup menus: the lists' right-click menu with its song, root and history
// submenus, the queue's "Skip queued song" menu and the station tree's menu.

#include <QList>
#include <QStringList>
#include <Qt>

#include "core/TSong.h"
#include "mainwindow/MainFormSteps.h"

class QAction;
class QWidget;

class MainFormMenus : public MainFormSteps {
 public:
  using MainFormSteps::MainFormSteps;

  void CreateMenus();
  // The queue's skip menu and play counts.
  void SetupQueueDisplay();
  // A sub-item of "Skip queued song": the song at that place of the queue leaves it.
  void SkipQueuedSongClick(int index);
  void CreateRadioMenu();
  // The lists' right-click menu.
  void CreateMainMenu();
  void MyMouseUp(QWidget* sender, Qt::MouseButton button, int x, int y);
  void MoveSingleSongToOtherRootClick(int position);
  QList<QAction*> SongListMenuItems() const;
  // An item of the previous-songs submenu, with the song it was made for.
  void PreviousSongActionExecute(const TSongPtr& song);
};
