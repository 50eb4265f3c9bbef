#include "controls/EscapeCloses.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QWidget>

EscapeCloses::EscapeCloses(QWidget* window, QAbstractButton* closeButton)
    : QObject(window), closeButton_(closeButton) {
  // Keys the window's controls leave unanswered travel up to the window itself.
  window->installEventFilter(this);
}

bool EscapeCloses::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return false;
  const auto* key = static_cast<QKeyEvent*>(event);
  if (key->key() != Qt::Key_Escape || key->modifiers() != Qt::NoModifier || !closeButton_) return false;
  // A hidden or disabled button is no way out a touch has either.
  if (!closeButton_->isVisible() || !closeButton_->isEnabled()) return false;
  event->accept();
  closeButton_->click();
  return true;
}
