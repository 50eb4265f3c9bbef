#include "platform/keygrab/X11KeyGrab.h"

#include <QKeySequence>
#include <QMetaObject>
#include <QSocketNotifier>
#include <algorithm>

#include "platform/keygrab/SystemKeySource.h"
#include "platform/keygrab/X11KeySyms.h"
#include "platform/keys/KeyHookHandler.h"
#include "platform/keys/KeyText.h"
#include "platform/log/Log.h"

#ifdef QORVANE_HAVE_X11_KEYGRAB
// After Qt's headers: Xlib's macros (KeyPress, None, Bool) clash with Qt's names.
#include <X11/XKBlib.h>
#include <X11/Xlib.h>

namespace {

// A grab holds with Caps Lock and Num Lock (Mod2) in any state.
constexpr unsigned kLockVariants[] = {0, LockMask, Mod2Mask, LockMask | Mod2Mask};
// Events handled in one turn of the event loop; more wait for the next turn.
constexpr int kEventsPerTurn = 256;

// Catches the errors of the requests made while it lives on one display (XGrabKey reports a key
// held by another program as BadAccess, later, through the process-wide error handler). Errors of
// other displays go on to the handler that was there before.
class ErrorTrap {
 public:
  explicit ErrorTrap(Display* display) : display_(display) {
    XSync(display_, False);
    trapped_ = display_;
    errorCode_ = 0;
    previous_ = XSetErrorHandler(&record);
  }
  ~ErrorTrap() {
    XSync(display_, False);
    XSetErrorHandler(previous_);
    trapped_ = nullptr;
  }
  ErrorTrap(const ErrorTrap&) = delete;
  ErrorTrap& operator=(const ErrorTrap&) = delete;

  // The first error since the trap was set, 0 for none.
  int ErrorCode() {
    XSync(display_, False);
    return errorCode_;
  }

 private:
  static int record(Display* display, XErrorEvent* error) {
    if (display != trapped_) return previous_ ? previous_(display, error) : 0;
    if (errorCode_ == 0) errorCode_ = error->error_code;
    return 0;
  }

  Display* display_;
  // Xlib's error handler is a plain function: what it records lives here while a trap is set.
  static inline Display* trapped_ = nullptr;
  static inline int errorCode_ = 0;
  static inline XErrorHandler previous_ = nullptr;
};

Qt::KeyboardModifiers modifiersOf(unsigned state) {
  Qt::KeyboardModifiers modifiers;
  if (state & ShiftMask) modifiers |= Qt::ShiftModifier;
  if (state & ControlMask) modifiers |= Qt::ControlModifier;
  if (state & Mod1Mask) modifiers |= Qt::AltModifier;
  return modifiers;
}

unsigned xModifiersOf(Qt::KeyboardModifiers modifiers) {
  unsigned state = 0;
  if (modifiers & Qt::ShiftModifier) state |= ShiftMask;
  if (modifiers & Qt::ControlModifier) state |= ControlMask;
  if (modifiers & Qt::AltModifier) state |= Mod1Mask;
  return state;
}

}  // namespace

std::unique_ptr<X11KeyGrab> X11KeyGrab::Open(const QByteArray& displayName, SystemKeySource& source,
                                             KeyHookHandler& handler) {
  Display* display = XOpenDisplay(displayName.isEmpty() ? nullptr : displayName.constData());
  if (!display) {
    Log::error(QStringLiteral("Keys: Unable to reach the X display <%1>: keys are taken from the player's "
                              "windows only")
                   .arg(QString::fromLocal8Bit(displayName)));
    return nullptr;
  }
  // A held key then repeats its press alone, without a release between: the repeats are known.
  Bool detectable = False;
  if (!XkbSetDetectableAutoRepeat(display, True, &detectable) || !detectable)
    Log::message(QStringLiteral("Keys: The X display cannot tell a held key's repeats from new presses"));
  return std::unique_ptr<X11KeyGrab>(new X11KeyGrab(display, source, handler));
}

X11KeyGrab::X11KeyGrab(_XDisplay* display, SystemKeySource& source, KeyHookHandler& handler)
    : display_(display),
      source_(source),
      handler_(handler),
      notifier_(std::make_unique<QSocketNotifier>(ConnectionNumber(display), QSocketNotifier::Read)) {
  QObject::connect(notifier_.get(), &QSocketNotifier::activated, notifier_.get(), [this] { readEvents(); });
}

X11KeyGrab::~X11KeyGrab() {
  Disable();
  notifier_.reset();
  XCloseDisplay(display_);
}

void X11KeyGrab::Enable() {
  if (enabled_) return;
  enabled_ = true;
  Refresh();
}

void X11KeyGrab::Disable() {
  if (!enabled_) return;
  enabled_ = false;
  releaseAll();
  down_.clear();
}

void X11KeyGrab::Refresh() {
  if (!enabled_) return;
  const KeyGrabSet::Change change = keys_.Update(source_.SystemWideKeys());
  for (const QString& text : change.release) release(text);
  for (const QString& text : change.grab) {
    if (!grab(text)) keys_.Refused(text);
  }
  if (!change.isEmpty()) {
    XSync(display_, False);
    Log::message(
        QStringLiteral("Keys: Taken from every window: <%1>").arg(keys_.Held().join(QStringLiteral(", "))));
  }
  readQueuedLater();
}

bool X11KeyGrab::grab(const QString& text) {
  const QKeySequence sequence = KeyText::KeySequenceOf(text);
  if (sequence.isEmpty()) {
    Log::error(QStringLiteral("Keys: <%1> names no key; it is not taken from other windows").arg(text));
    return false;
  }
  const unsigned modifiers = xModifiersOf(sequence[0].keyboardModifiers());
  QList<Grab> grabs;
  for (const unsigned long symbol : X11KeySyms::KeySymsOf(sequence[0].key())) {
    const unsigned code = XKeysymToKeycode(display_, symbol);
    if (code != 0 &&
        std::none_of(grabs.begin(), grabs.end(), [code](const Grab& g) { return g.keyCode == code; }))
      grabs.append(Grab{code, modifiers});
  }
  if (grabs.isEmpty()) {
    Log::error(QStringLiteral("Keys: <%1> is no key of this keyboard; it is not taken from other windows")
                   .arg(text));
    return false;
  }
  const Window root = DefaultRootWindow(display_);
  ErrorTrap trap(display_);
  for (const Grab& g : grabs) {
    for (const unsigned lock : kLockVariants)
      XGrabKey(display_, int(g.keyCode), g.modifiers | lock, root, False, GrabModeAsync, GrabModeAsync);
  }
  if (trap.ErrorCode() != 0) {
    // Lets go of the variants that were taken: the key is another program's.
    for (const Grab& g : grabs) {
      for (const unsigned lock : kLockVariants)
        XUngrabKey(display_, int(g.keyCode), g.modifiers | lock, root);
    }
    Log::error(QStringLiteral("Keys: <%1> cannot be taken from other windows: another program holds it; "
                              "it counts in the player's windows only")
                   .arg(text));
    return false;
  }
  grabs_.insert(text, grabs);
  return true;
}

void X11KeyGrab::release(const QString& text) {
  const Window root = DefaultRootWindow(display_);
  for (const Grab& g : grabs_.take(text)) {
    for (const unsigned lock : kLockVariants) XUngrabKey(display_, int(g.keyCode), g.modifiers | lock, root);
  }
}

void X11KeyGrab::releaseAll() {
  for (const QString& text : keys_.TakeAll()) release(text);
  grabs_.clear();
  // Let go before the program goes on (or ends).
  XSync(display_, False);
  Log::message(QStringLiteral("Keys: No key is taken from other windows"));
}

void X11KeyGrab::readEvents() {
  for (int handled = 0; handled < kEventsPerTurn && XPending(display_) > 0; ++handled) {
    XEvent event;
    XNextEvent(display_, &event);
    switch (event.type) {
      case KeyPress:
        keyPress(event.xkey.keycode, event.xkey.state);
        break;
      case KeyRelease:
        down_.remove(event.xkey.keycode);
        break;
      case MappingNotify:
        XRefreshKeyboardMapping(&event.xmapping);
        if (event.xmapping.request != MappingPointer) regrabAll();
        break;
      default:
        break;
    }
  }
  readQueuedLater();
}

void X11KeyGrab::readQueuedLater() {
  if (XQLength(display_) > 0)
    QMetaObject::invokeMethod(
        notifier_.get(), [this] { readEvents(); }, Qt::QueuedConnection);
}

void X11KeyGrab::keyPress(unsigned keyCode, unsigned state) {
  if (!enabled_ || down_.contains(keyCode)) return;
  down_.insert(keyCode);
  const int key = X11KeySyms::QtKeyOf(XkbKeycodeToKeysym(display_, KeyCode(keyCode), 0, 0));
  const QString text = KeyText::ShortCutText(key, modifiersOf(state));
  if (text.isEmpty()) return;
  bool passOn = true;
  handler_.KeyDown(text, passOn);
  // The handler may have switched what is taken (the credit mode's toggle key).
  Refresh();
}

void X11KeyGrab::regrabAll() {
  if (!enabled_) return;
  for (const QString& text : keys_.TakeAll()) release(text);
  grabs_.clear();
  Refresh();
}

#else

std::unique_ptr<X11KeyGrab> X11KeyGrab::Open(const QByteArray&, SystemKeySource&, KeyHookHandler&) {
  return nullptr;
}
X11KeyGrab::~X11KeyGrab() = default;
void X11KeyGrab::Enable() {}
void X11KeyGrab::Refresh() {}
void X11KeyGrab::Disable() {}

#endif
