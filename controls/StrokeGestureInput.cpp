#include "controls/StrokeGestureInput.h"

#include <QMouseEvent>
#include <QTouchEvent>
#include <QWidget>

#include "controls/StrokeGesture.h"

namespace {

// A stroke longer than this is cut short: it can hold no shape worth the memory.
constexpr qsizetype kMaximumPoints = 4096;

bool fromTouchScreen(const QMouseEvent* event) {
  const QPointingDevice* device = event->pointingDevice();
  return device != nullptr && device->type() == QInputDevice::DeviceType::TouchScreen;
}

}  // namespace

StrokeGestureInput::StrokeGestureInput(QWidget* control) : QObject(control), control_(control) {
  control->installEventFilter(this);
}

void StrokeGestureInput::begin(QPointF at) {
  stroke_.clear();
  stroke_ << at;
  drawing_ = true;
}

void StrokeGestureInput::extend(QPointF at) {
  if (drawing_ && stroke_.size() < kMaximumPoints) stroke_ << at;
}

void StrokeGestureInput::finish(QPointF at) {
  if (!drawing_) return;
  extend(at);
  drawing_ = false;
  const int id = StrokeGesture::Recognize(stroke_);
  stroke_.clear();
  if (id != StrokeGesture::kNone) emit OnGesture(id);
}

bool StrokeGestureInput::eventFilter(QObject* watched, QEvent* event) {
  if (watched != control_) return false;
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      // A touch arrives as touch events; the mouse events made from it would count it twice.
      if (fromTouchScreen(mouse)) break;
      const QPointF at = mouse->position();
      if (event->type() == QEvent::MouseButtonPress) {
        if (mouse->button() == Qt::LeftButton) begin(at);
      } else if (event->type() == QEvent::MouseMove) {
        extend(at);
      } else if (mouse->button() == Qt::LeftButton) {
        finish(at);
      }
      break;
    }
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd: {
      auto* touch = static_cast<QTouchEvent*>(event);
      // One finger draws; a second one makes it no stroke.
      if (touch->points().size() != 1) {
        drawing_ = false;
        break;
      }
      // From the global position: an event point made by hand carries no local one.
      const QPointF at = control_->mapFromGlobal(touch->points().first().globalPosition());
      if (event->type() == QEvent::TouchBegin)
        begin(at);
      else if (event->type() == QEvent::TouchUpdate)
        extend(at);
      else
        finish(at);
      break;
    }
    case QEvent::TouchCancel:
      drawing_ = false;
      break;
    default:
      break;
  }
  return false;
}
