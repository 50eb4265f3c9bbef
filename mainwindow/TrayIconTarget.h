#pragma once
// The tray icon as the tray animation sees it. The main window implements it
// on its QSystemTrayIcon; tests use a recorder.

class QIcon;

class TrayIconTarget {
 public:
  virtual ~TrayIconTarget() = default;

  // The icon was made: the system has a tray.
  virtual bool Exists() const = 0;
  virtual void SetFrame(const QIcon& frame) = 0;
};
