#include "platform/keygrab/MakeSystemKeyGrab.h"

#include <QGuiApplication>

#include "platform/keygrab/NoKeyGrab.h"
#include "platform/keygrab/X11KeyGrab.h"

#ifdef QORVANE_HAVE_X11_KEYGRAB
#include <QtGui/qguiapplication_platform.h>
#include <X11/Xlib.h>
#endif

std::unique_ptr<SystemKeyGrab> MakeSystemKeyGrab(SystemKeySource& source, KeyHookHandler& handler) {
#ifdef QORVANE_HAVE_X11_KEYGRAB
  // A connection of the grab's own to the display the application shows its windows on.
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  if (Display* display = x11 ? x11->display() : nullptr) {
    if (auto grab = X11KeyGrab::Open(QByteArray(DisplayString(display)), source, handler)) return grab;
  }
#endif
  return std::make_unique<NoKeyGrab>(QGuiApplication::platformName());
}
