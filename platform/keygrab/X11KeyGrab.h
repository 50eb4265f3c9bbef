#pragma once
// The keys taken from every window of an X11 display: each key is grabbed on the root window
// (XGrabKey) with and without Caps Lock and Num Lock, so it reaches the handler whatever window
// has the focus, the player's own included, and no window sees it. A key another program holds
// already is logged and left alone. A connection of its own to the display delivers the presses
// to the GUI thread's event loop; auto-repeats of a held key are not handed on, like the key
// hook's. GUI thread only.

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <memory>

#include "platform/keygrab/KeyGrabSet.h"
#include "platform/keygrab/SystemKeyGrab.h"

class KeyHookHandler;
class QSocketNotifier;
class SystemKeySource;
struct _XDisplay;

class X11KeyGrab : public SystemKeyGrab {
 public:
  // displayName: as DISPLAY gives it; empty for DISPLAY itself. Null (logged) when the display
  // cannot be reached. source and handler outlive the grab.
  static std::unique_ptr<X11KeyGrab> Open(const QByteArray& displayName, SystemKeySource& source,
                                          KeyHookHandler& handler);
  // Lets go of every key and closes the connection.
  ~X11KeyGrab() override;
  X11KeyGrab(const X11KeyGrab&) = delete;
  X11KeyGrab& operator=(const X11KeyGrab&) = delete;

  void Enable() override;
  void Refresh() override;
  void Disable() override;

 private:
  // One key code with its modifiers, as grabbed.
  struct Grab {
    unsigned keyCode;
    unsigned modifiers;
  };

  X11KeyGrab(_XDisplay* display, SystemKeySource& source, KeyHookHandler& handler);
  // All the key's codes with every lock variant, or none (logged).
  bool grab(const QString& text);
  void release(const QString& text);
  void releaseAll();
  void readEvents();
  // Events Xlib read while waiting for a reply are not signalled by the socket again.
  void readQueuedLater();
  void keyPress(unsigned keyCode, unsigned state);
  // The keyboard's layout changed: the same keys sit on other codes now.
  void regrabAll();

  _XDisplay* display_;
  SystemKeySource& source_;
  KeyHookHandler& handler_;
  std::unique_ptr<QSocketNotifier> notifier_;
  KeyGrabSet keys_;
  QHash<QString, QList<Grab>> grabs_;
  // Key codes held down: a second press before the release is an auto-repeat.
  QSet<unsigned> down_;
  bool enabled_ = false;
};
