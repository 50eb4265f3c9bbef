/*
 * Holds weak pointers to the focused control and the window's direct child around it, so a deleted
 * control reads as null later.
 */
#include "mainwindow/input/FocusMemory.h"

#include <QApplication>

#include "platform/log/Log.h"

void FocusMemory::ActiveControlChanged() {
  QWidget* focus = QApplication::focusWidget();
  if (focus == nullptr || focus->window() != &window_) return;
  const QList<QWidget*> children = window_.findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
  for (QWidget* child : children) {
    // Dialogs owned by the window are direct children too, so windows are skipped.
    if (child->isWindow() || (child != focus && !child->isAncestorOf(focus))) continue;
    lastActiveControl_ = child;
    focused_ = focus;
    Log::message(QStringLiteral("LastActiveControl=<%1>").arg(child->objectName()));
    return;
  }
}

void FocusMemory::FocusBack() {
  if (!window_.isVisible()) return;
  // A closed dialog leaves the keyboard to no window unless the main one takes it back.
  window_.activateWindow();
  if (lastActiveControl_.isNull() || !lastActiveControl_->isVisible()) return;
  // The inner control comes first; if deleted or hidden, its panel stands in.
  QWidget* target = !focused_.isNull() && focused_->isVisible() ? focused_.data() : lastActiveControl_.data();
  target->setFocus(Qt::OtherFocusReason);
}
