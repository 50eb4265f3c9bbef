#pragma once
// The player's icon in the desktop's notification area. The window reaches it
// through this interface so tests and checks of the real binary can stand in
// one that needs no desktop (see MakeTrayIcon). A click on the icon does
// nothing; the right button opens its menu. GUI thread only.

class QIcon;
class QMenu;
class QString;

class TrayIcon {
 public:
  virtual ~TrayIcon() = default;

  virtual bool IsVisible() const = 0;
  virtual void SetVisible(bool visible) = 0;
  virtual void SetIcon(const QIcon& icon) = 0;
  virtual void SetToolTip(const QString& text) = 0;
  // The menu stays its owner's; the icon only shows it.
  virtual void SetContextMenu(QMenu* menu) = 0;
};

class QWidget;

// True for a top-level window that belongs to the notification area's icon
// (on X11 Qt draws the icon in a window of its own; the stand-in has one too),
// not to the program.
bool IsTrayIconWindow(const QWidget* window);
