/*
 * Confines the pointer with four one-way XFixes barriers, one along each edge of the rectangle.
 * Confine() first releases the earlier set, then stores the new ids in barriers_ and sets
 * confined_, which Release() and the destructor rely on to know whether there is anything to take
 * down. Without a usable X11 display it logs that and returns false.
 */
#include "platform/pointer/PointerConfinement.h"

#include <QGuiApplication>

#include "platform/log/Log.h"

#ifdef QORVANE_HAVE_XFIXES
#include <QtGui/qguiapplication_platform.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>
#endif

namespace {
#ifdef QORVANE_HAVE_XFIXES
// The X display when the application runs on X11 with pointer barriers (XFixes 5), else null.
Display* barrierDisplay() {
  // Null without an application object or on a platform other than X11.
  auto* app = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  Display* display = app ? app->display() : nullptr;
  if (!display) return nullptr;
  int eventBase = 0;
  int errorBase = 0;
  int major = 0;
  int minor = 0;
  if (!XFixesQueryExtension(display, &eventBase, &errorBase) ||
      !XFixesQueryVersion(display, &major, &minor) || major < 5)
    return nullptr;
  return display;
}
#endif
}  // namespace

PointerConfinement::~PointerConfinement() {
  // A derived test double has its own state; only real barriers are taken down here.
  if (confined_) PointerConfinement::Release();
}

bool PointerConfinement::Confine(const QRect& bounds) {
  // Must come first: the new ids overwrite barriers_, and the old barriers could then no longer be
  // destroyed.
  Release();
#ifdef QORVANE_HAVE_XFIXES
  if (Display* display = barrierDisplay(); display && bounds.isValid()) {
    const Window root = DefaultRootWindow(display);
    const int left = bounds.left();
    const int top = bounds.top();
    // Barriers sit on the first pixel outside the rectangle and let the pointer move only inwards.
    const int right = bounds.right() + 1;
    // QRect's right() and bottom() are the last pixels inside: left 100 and width 800 give right()
    // 899, so that barrier stands at 900.
    const int bottom = bounds.bottom() + 1;
    // The direction flag names the movement let through, so the left barrier passes only movement
    // to the right.
    barriers_[0] =
        XFixesCreatePointerBarrier(display, root, left, top, left, bottom, BarrierPositiveX, 0, nullptr);
    barriers_[1] =
        XFixesCreatePointerBarrier(display, root, right, top, right, bottom, BarrierNegativeX, 0, nullptr);
    barriers_[2] =
        XFixesCreatePointerBarrier(display, root, left, top, right, top, BarrierPositiveY, 0, nullptr);
    barriers_[3] =
        XFixesCreatePointerBarrier(display, root, left, bottom, right, bottom, BarrierNegativeY, 0, nullptr);
    // Xlib buffers requests; without the flush the barriers might not take effect until later
    // traffic.
    XFlush(display);
    confined_ = true;
    Log::message(QStringLiteral("Pointer: confined to %1,%2 %3x%4")
                     .arg(left)
                     .arg(top)
                     .arg(bounds.width())
                     .arg(bounds.height()));
    return true;
  }
#endif
  Log::message(QStringLiteral("Pointer: the display cannot confine the pointer, it stays free"));
  return false;
}

void PointerConfinement::Release() {
  if (!confined_) return;
  confined_ = false;
#ifdef QORVANE_HAVE_XFIXES
  if (Display* display = barrierDisplay()) {
    for (unsigned long& barrier : barriers_) {
      if (barrier) XFixesDestroyPointerBarrier(display, barrier);
      // Zeroed so that no id can be destroyed twice.
      barrier = 0;
    }
    XFlush(display);
  }
#endif
  Log::message(QStringLiteral("Pointer: confinement released"));
}
