#include "platform/keys/KeyHook.h"

#include <QCoreApplication>
#include <QKeyEvent>

#include "platform/keys/KeyHookHandler.h"
#include "platform/keys/KeyText.h"

KeyHook::KeyHook(KeyHookHandler& handler) : handler_(handler) {}

KeyHook::~KeyHook() { Disable(); }

void KeyHook::Enable() {
  QCoreApplication* application = QCoreApplication::instance();
  if (enabled_ || !application) return;
  application->installEventFilter(this);
  enabled_ = true;
}

void KeyHook::Disable() {
  if (!enabled_) return;
  if (QCoreApplication* application = QCoreApplication::instance()) application->removeEventFilter(this);
  enabled_ = false;
  lastEvent_ = nullptr;
  lastReceiver_.clear();
  swallowedKey_ = 0;
}

bool KeyHook::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  // A press reaches the window's native side first, then the widget with the focus: only
  // widgets count. Shortcut overrides precede a press; the press itself follows.
  if ((type != QEvent::KeyPress && type != QEvent::KeyRelease) || !watched->isWidgetType()) return false;
  auto* key = static_cast<QKeyEvent*>(event);
  const bool followsSwallowedPress = swallowedKey_ != 0 && key->key() == swallowedKey_;
  if (type == QEvent::KeyRelease) {
    if (!key->isAutoRepeat()) swallowedKey_ = 0;
    return followsSwallowedPress;
  }
  if (key->isAutoRepeat()) return followsSwallowedPress;
  return keyPress(key, static_cast<QWidget*>(watched));
}

bool KeyHook::keyPress(QKeyEvent* event, QWidget* receiver) {
  if (travelsUp(event, receiver)) {
    lastReceiver_ = receiver;
    return false;
  }
  lastEvent_ = event;
  lastTimestamp_ = event->timestamp();
  lastKey_ = event->keyCombination().toCombined();
  lastReceiver_ = receiver;
  bool passOn = true;
  handler_.KeyDown(KeyText::ShortCutText(event->key(), event->modifiers()), passOn);
  swallowedKey_ = passOn ? 0 : event->key();
  // A swallowed press goes no further, so it is never seen again.
  if (!passOn) lastEvent_ = nullptr;
  return !passOn;
}

// Qt hands an unused press on to the receiver's parent, then its parent, as the very same event.
// A new press at the same address (events live on the stack) differs in its time or its key.
bool KeyHook::travelsUp(const QKeyEvent* event, const QWidget* receiver) const {
  return event == lastEvent_ && event->timestamp() == lastTimestamp_ &&
         event->keyCombination().toCombined() == lastKey_ && lastReceiver_ && receiver != lastReceiver_ &&
         receiver->isAncestorOf(lastReceiver_);
}
