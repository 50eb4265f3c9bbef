#pragma once
// The stand-in notification area on screen: a small window of its own in the
// screen's bottom right corner with the player's icon, which a touch, a click
// or the right button opens the icon's menu from. It stays while the player
// shows its icon: the window manager's close does not take it away, or a
// hidden player would have no way back.

#include <QPointer>
#include <QWidget>

class QMenu;
class QToolButton;

class StandInTrayWindow : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kIconSide = 48;

  StandInTrayWindow();

  void SetIcon(const QIcon& icon);
  void SetToolTip(const QString& text);
  // The menu stays its owner's.
  void SetMenu(QMenu* menu);
  QToolButton* IconButton() const { return button_; }
  // Opens the menu at the icon, as a touch on it does.
  void OpenMenu();

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  void PlaceInCorner();

  QToolButton* button_;
  QPointer<QMenu> menu_;
};
