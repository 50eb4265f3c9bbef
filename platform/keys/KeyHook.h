#pragma once
// An application-wide key filter: while enabled it sees every key press made in any window of the
// program (the main window, its dialogs, a modal box) before the widget with the focus does, and
// its handler may swallow the key. Keys typed into another program are never seen.
//
// Each press reaches the handler once, although Qt shows the filter the same event again for
// every parent it travels up to. Auto-repeats of a held key are not handed on: a coin acceptor
// sends single presses, and a stuck key must not count coins. A repeat, and the release, go
// where their press went: swallowed when the handler swallowed the press. GUI thread only.

#include <QObject>
#include <QPointer>
#include <QWidget>

class KeyHookHandler;
class QKeyEvent;

class KeyHook : public QObject {
  Q_OBJECT
 public:
  // handler outlives the hook.
  explicit KeyHook(KeyHookHandler& handler);
  // Disables the hook.
  ~KeyHook() override;
  KeyHook(const KeyHook&) = delete;
  KeyHook& operator=(const KeyHook&) = delete;

  // Both may be called again; a second Enable changes nothing.
  void Enable();
  void Disable();
  bool Enabled() const { return enabled_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool keyPress(QKeyEvent* event, QWidget* receiver);
  bool travelsUp(const QKeyEvent* event, const QWidget* receiver) const;

  KeyHookHandler& handler_;
  bool enabled_ = false;
  // The press handed on last, and the widget it reached last, to know it again on its way up.
  const QEvent* lastEvent_ = nullptr;
  quint64 lastTimestamp_ = 0;
  int lastKey_ = 0;
  QPointer<QWidget> lastReceiver_;
  // The key (with its modifiers) of the press the handler swallowed last; 0 when the last passed.
  int swallowedKey_ = 0;
};
