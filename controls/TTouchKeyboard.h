#pragma once
// The on-screen touch keyboard of the song search and the password windows:
// keys drawn from a layout and scaled to the widget, each press posted as a
// key event to the widget that has the focus. The keyboard never takes the
// focus itself, so the edit being typed into keeps it.

#include <QFont>
#include <QImage>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <vector>

#include "controls/TouchKeyLayout.h"

struct TouchKeyStroke;

class TTouchKeyboard : public QWidget {
  Q_OBJECT
 public:
  // How long a key with accented letters is held before they are offered.
  static constexpr int kLongPressMs = 500;

  explicit TTouchKeyboard(QWidget* parent = nullptr);
  ~TTouchKeyboard() override;

  // The layout from the ini file at path, written first from the designed
  // layout when the file is missing; a file that cannot be read is logged and
  // the designed layout is used.
  void LoadLayoutFile(const QString& path);
  // The fixed layout of the password windows, with accented letters on a long press.
  void UsePasswordLayout();

  const TouchKeyLayout& Layout() const { return layout_; }
  // Where the key of that (unshifted) caption is drawn, or the offered
  // accented letter of that text while the long-press row is up; empty when
  // there is none.
  QRect KeyRect(const QString& caption) const;
  // The accented letters offered now, empty when no long-press row is up.
  QStringList OfferedAccents() const;
  bool IsShiftOn() const { return shift_; }
  bool IsCapsLockOn() const { return capsLock_; }
  bool IsAltGrOn() const { return altGr_; }
  // The one font every key's caption is drawn in at the current size: a
  // fraction of a one-row key's height, smaller where a caption would not fit
  // its key with room to spare.
  QFont KeyFont() const;
  // The room left between a caption and its key's edges at the current size.
  int CaptionMargin() const;
  void SetLongPressDelay(int ms) { longPress_.setInterval(ms); }
  int LongPressDelay() const { return longPress_.interval(); }

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  struct Accent {
    QString text;
    QRect rect;
  };

  void SetLayout(TouchKeyLayout layout);
  void PointerDown(QPoint at);
  void PointerUp(QPoint at);
  void PointerCancel();
  void LongPressElapsed();
  void CloseAccents();
  int KeyAt(QPoint at) const;
  int AccentAt(QPoint at) const;
  void Strike(int index);
  void TypeAccent(int accent);
  // Shift (one press) and Caps Lock (letters only) as they act on key.
  bool IsShifted(const TouchKey& key) const;
  QString ShownCaption(const TouchKey& key) const;
  TouchKeyStroke StrokeOf(const TouchKey& key) const;
  void Post(const TouchKeyStroke& stroke);
  bool IsLatched(const TouchKey& key) const;
  void Changed();
  void Compose();
  void DrawKey(QPainter& painter, const QRect& rect, const QString& caption, bool down, const TouchKey& key,
               const QFont& font);

  TouchKeyLayout layout_;
  bool shift_ = false;
  bool capsLock_ = false;
  bool altGr_ = false;
  int pressed_ = -1;         // index of the key held down
  bool pressActed_ = false;  // the held key has already done its work
  int accentOwner_ = -1;     // the key whose accented letters are offered
  std::vector<Accent> accents_;
  QTimer longPress_;
  QImage picture_;
  bool pictureStale_ = true;
};
