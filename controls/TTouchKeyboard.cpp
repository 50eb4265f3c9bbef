#include "controls/TTouchKeyboard.h"

#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTouchEvent>
#include <algorithm>

#include "controls/TouchKeyStroke.h"

TTouchKeyboard::TTouchKeyboard(QWidget* parent) : QWidget(parent), layout_(TouchKeyLayout::Designed()) {
  // Typing goes to the focused edit; a click here must leave the focus there.
  setFocusPolicy(Qt::NoFocus);
  setAttribute(Qt::WA_AcceptTouchEvents);
  longPress_.setObjectName(QStringLiteral("longPressTimer"));
  longPress_.setSingleShot(true);
  longPress_.setInterval(kLongPressMs);
  connect(&longPress_, &QTimer::timeout, this, &TTouchKeyboard::LongPressElapsed);
}

TTouchKeyboard::~TTouchKeyboard() = default;

void TTouchKeyboard::LoadLayoutFile(const QString& path) { SetLayout(TouchKeyLayout::LoadFile(path)); }

void TTouchKeyboard::UsePasswordLayout() { SetLayout(TouchKeyLayout::Password()); }

void TTouchKeyboard::SetLayout(TouchKeyLayout layout) {
  PointerCancel();
  CloseAccents();
  layout_ = std::move(layout);
  shift_ = capsLock_ = altGr_ = false;
  Changed();
}

QRect TTouchKeyboard::KeyRect(const QString& caption) const {
  for (const Accent& accent : accents_) {
    if (accent.text == caption) return accent.rect;
  }
  for (const TouchKey& key : layout_.Keys()) {
    if (key.Caption == caption) return layout_.ScaledRect(key, size());
  }
  return QRect();
}

QStringList TTouchKeyboard::OfferedAccents() const {
  QStringList texts;
  for (const Accent& accent : accents_) texts << accent.text;
  return texts;
}

bool TTouchKeyboard::event(QEvent* event) {
  switch (event->type()) {
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd: {
      // One finger types; accepting the touch keeps Qt from making a mouse click of it too.
      const auto* touch = static_cast<QTouchEvent*>(event);
      if (!touch->points().isEmpty()) {
        const QPoint at = touch->points().first().position().toPoint();
        if (event->type() == QEvent::TouchBegin) PointerDown(at);
        if (event->type() == QEvent::TouchEnd) PointerUp(at);
      }
      event->accept();
      return true;
    }
    case QEvent::TouchCancel:
      PointerCancel();
      event->accept();
      return true;
    default:
      return QWidget::event(event);
  }
}

void TTouchKeyboard::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) PointerDown(event->position().toPoint());
  event->accept();
}

void TTouchKeyboard::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) PointerUp(event->position().toPoint());
  event->accept();
}

int TTouchKeyboard::KeyAt(QPoint at) const {
  const std::vector<TouchKey>& keys = layout_.Keys();
  // The last key drawn lies on top where keys overlap.
  for (int i = int(keys.size()) - 1; i >= 0; --i) {
    if (layout_.ScaledRect(keys[size_t(i)], size()).contains(at)) return i;
  }
  return -1;
}

int TTouchKeyboard::AccentAt(QPoint at) const {
  for (int i = 0; i < int(accents_.size()); ++i) {
    if (accents_[size_t(i)].rect.contains(at)) return i;
  }
  return -1;
}

void TTouchKeyboard::PointerDown(QPoint at) {
  if (!accents_.empty()) {
    // While accented letters are offered a press chooses one or puts them away.
    const int accent = AccentAt(at);
    if (accent >= 0) TypeAccent(accent);
    CloseAccents();
    Changed();
    return;
  }
  const int index = KeyAt(at);
  if (index < 0) return;
  pressed_ = index;
  pressActed_ = false;
  if (layout_.Keys()[size_t(index)].Accents.isEmpty()) {
    Strike(index);
    pressActed_ = true;
  } else {
    // Typed on release unless held long enough to offer its accents.
    longPress_.start();
  }
  Changed();
}

void TTouchKeyboard::PointerUp(QPoint at) {
  longPress_.stop();
  if (pressed_ < 0) return;
  if (!pressActed_) {
    Strike(pressed_);
  } else if (accentOwner_ == pressed_) {
    // Sliding from the held key onto an accent and letting go chooses it.
    const int accent = AccentAt(at);
    if (accent >= 0) {
      TypeAccent(accent);
      CloseAccents();
    }
  }
  pressed_ = -1;
  Changed();
}

void TTouchKeyboard::PointerCancel() {
  longPress_.stop();
  pressed_ = -1;
  Changed();
}

void TTouchKeyboard::LongPressElapsed() {
  if (pressed_ < 0 || pressActed_) return;
  const TouchKey& key = layout_.Keys()[size_t(pressed_)];
  pressActed_ = true;
  accentOwner_ = pressed_;
  const QRect keyRect = layout_.ScaledRect(key, size());
  const int rowWidth = keyRect.width() * int(key.Accents.size());
  const int left = std::clamp(keyRect.center().x() - rowWidth / 2, 0, std::max(0, width() - rowWidth));
  // Above the key, where the finger does not hide it; below it on the top row.
  int top = keyRect.top() - keyRect.height();
  if (top < 0) top = std::min(keyRect.bottom() + 1, std::max(0, height() - keyRect.height()));
  const bool upper = IsShifted(key);
  for (int i = 0; i < int(key.Accents.size()); ++i) {
    const QString text = upper ? key.Accents[i].toUpper() : key.Accents[i];
    accents_.push_back({text, QRect(left + i * keyRect.width(), top, keyRect.width(), keyRect.height())});
  }
  Changed();
}

void TTouchKeyboard::CloseAccents() {
  accents_.clear();
  accentOwner_ = -1;
}

void TTouchKeyboard::TypeAccent(int accent) {
  Post(TouchKeyStroke::ForText(accents_[size_t(accent)].text));
  shift_ = altGr_ = false;
}

bool TTouchKeyboard::IsShifted(const TouchKey& key) const {
  const QString& caption = key.Caption;
  const bool letter =
      (caption.size() == 1 && caption[0].isLetter()) || (key.KeyValue >= 'A' && key.KeyValue <= 'Z');
  return shift_ != (capsLock_ && letter);
}

QString TTouchKeyboard::ShownCaption(const TouchKey& key) const {
  if (altGr_ && !key.AltGrCaption.isEmpty()) return key.AltGrCaption;
  if (IsShifted(key) && !key.ShiftCaption.isEmpty()) return key.ShiftCaption;
  return key.Caption;
}

TouchKeyStroke TTouchKeyboard::StrokeOf(const TouchKey& key) const {
  TouchKeyStroke stroke;
  const bool shifted = IsShifted(key);
  if (key.SpecialKey != TouchKey::None) {
    stroke = TouchKeyStroke::ForSpecial(key.SpecialKey);
  } else {
    int keyValue = key.KeyValue;
    if (altGr_ && key.AltGrKeyValue != TouchKey::kNoKeyValue) {
      keyValue = key.AltGrKeyValue;
    } else if (shifted && key.ShiftKeyValue != TouchKey::kNoKeyValue) {
      keyValue = key.ShiftKeyValue;
    }
    stroke = keyValue != TouchKey::kNoKeyValue ? TouchKeyStroke::ForKeyValue(keyValue, shifted)
                                               : TouchKeyStroke::ForText(ShownCaption(key));
  }
  if (shift_) stroke.Modifiers |= Qt::ShiftModifier;
  return stroke;
}

void TTouchKeyboard::Strike(int index) {
  const TouchKey& key = layout_.Keys()[size_t(index)];
  switch (key.SpecialKey) {
    case TouchKey::Shift:
      shift_ = !shift_;
      return;
    case TouchKey::CapsLock:
      capsLock_ = !capsLock_;
      return;
    case TouchKey::AltGr:
      altGr_ = !altGr_;
      return;
    default:
      break;
  }
  Post(StrokeOf(key));
  // Shift and AltGr hold for one key only.
  shift_ = altGr_ = false;
}

void TTouchKeyboard::Post(const TouchKeyStroke& stroke) {
  if (stroke.IsEmpty()) return;
  QWidget* target = QApplication::focusWidget();
  // Without an active window (a window just shown, a test) the focus of our own window counts.
  if (target == nullptr) target = window()->focusWidget();
  if (target == nullptr || target == this) return;
  // Posted, not sent: Enter may close the window this keyboard sits in.
  QCoreApplication::postEvent(target,
                              new QKeyEvent(QEvent::KeyPress, stroke.Key, stroke.Modifiers, stroke.Text));
  QCoreApplication::postEvent(target,
                              new QKeyEvent(QEvent::KeyRelease, stroke.Key, stroke.Modifiers, stroke.Text));
}

bool TTouchKeyboard::IsLatched(const TouchKey& key) const {
  return (key.SpecialKey == TouchKey::Shift && shift_) ||
         (key.SpecialKey == TouchKey::CapsLock && capsLock_) || (key.SpecialKey == TouchKey::AltGr && altGr_);
}

void TTouchKeyboard::Changed() {
  pictureStale_ = true;
  update();
}

void TTouchKeyboard::resizeEvent(QResizeEvent* event) {
  // The row of accents was placed for the old size.
  CloseAccents();
  Changed();
  QWidget::resizeEvent(event);
}

void TTouchKeyboard::paintEvent(QPaintEvent*) {
  if (pictureStale_ || picture_.size() != size()) Compose();
  QPainter painter(this);
  painter.drawImage(0, 0, picture_);
}

QFont TTouchKeyboard::KeyFont() const {
  // Keys spanning two rows (Enter) would otherwise get twice the text of their neighbours.
  int rowHeight = 0;
  for (const TouchKey& key : layout_.Keys()) {
    const int height = layout_.ScaledRect(key, size()).height();
    if (height > 0 && (rowHeight == 0 || height < rowHeight)) rowHeight = height;
  }
  QFont font = this->font();
  int pixels = std::max(6, rowHeight * 2 / 5);
  font.setPixelSize(pixels);
  const int margin = CaptionMargin();
  for (const TouchKey& key : layout_.Keys()) {
    const int room = std::max(1, layout_.ScaledRect(key, size()).width() - 2 * margin);
    for (const QString& caption : {key.Caption, key.ShiftCaption, key.AltGrCaption}) {
      const int advance = QFontMetrics(font).horizontalAdvance(caption);
      if (advance > room) {
        pixels = std::max(6, pixels * room / advance);
        font.setPixelSize(pixels);
      }
    }
  }
  return font;
}

int TTouchKeyboard::CaptionMargin() const {
  const int width = layout_.Size().width() > 0 ? layout_.Size().width() : 1;
  // Four pixels of the designed keyboard, at least the key's gap and a pixel.
  return std::max(3, 4 * this->width() / width);
}

void TTouchKeyboard::DrawKey(QPainter& painter, const QRect& rect, const QString& caption, bool down,
                             const TouchKey& key, const QFont& font) {
  if (rect.width() < 3 || rect.height() < 3) return;
  // A pixel of gap on each side keeps keys that touch in the layout apart.
  const QRectF face = QRectF(rect).adjusted(1, 1, -1, -1);
  const qreal radius = std::min(face.width(), face.height()) / 8;
  painter.setPen(Qt::NoPen);
  painter.setBrush(ColorToQColor(down ? key.ColorDown : key.Color));
  painter.drawRoundedRect(face, radius, radius);
  if (caption.isEmpty()) return;
  painter.setFont(font);
  painter.setPen(ColorToQColor(down ? key.TextColorDown : key.TextColor));
  painter.drawText(face, Qt::AlignCenter, caption);
}

void TTouchKeyboard::Compose() {
  pictureStale_ = false;
  picture_ = QImage(size().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
  // Between the keys the window behind shows.
  picture_.fill(Qt::transparent);
  QPainter painter(&picture_);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  const QFont font = KeyFont();
  const std::vector<TouchKey>& keys = layout_.Keys();
  for (int i = 0; i < int(keys.size()); ++i) {
    const TouchKey& key = keys[size_t(i)];
    DrawKey(painter, layout_.ScaledRect(key, size()), ShownCaption(key), i == pressed_ || IsLatched(key), key,
            font);
  }
  if (accents_.empty()) return;
  const TouchKey& owner = keys[size_t(accentOwner_)];
  QRect row;
  for (const Accent& accent : accents_) row |= accent.rect;
  // A frame in the text colour sets the row off from the keys it covers.
  painter.setPen(Qt::NoPen);
  painter.setBrush(ColorToQColor(owner.TextColor));
  painter.drawRect(row);
  for (const Accent& accent : accents_)
    DrawKey(painter, accent.rect.adjusted(1, 1, -1, -1), accent.text, true, owner, font);
}
