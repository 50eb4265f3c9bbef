/*
 * Walks the widget tree depth first and records each accepted control's rectangle under its object
 * name, for lookup and changes by name afterwards.
 */
#include "mainwindow/skin/DesignRects.h"

void DesignRects::Collect(const QWidget* window) { collectChildren(window); }

void DesignRects::collectChildren(const QWidget* parent) {
  for (const QObject* child : parent->children()) {
    const auto* widget = qobject_cast<const QWidget*>(child);
    // Qt's own helpers (scroll bars, viewports) carry "qt_" names or none.
    if (!widget || widget->isWindow() || widget->objectName().isEmpty() ||
        widget->objectName().startsWith(QLatin1String("qt_"))) {
      // This skips the whole subtree too, since the recursion is not reached.
      continue;
    }
    // Bottom and right are exclusive edges: left 10 and width 100 give right 110, where
    // QRect::right() would say 109.
    const QRect r = widget->geometry();
    list_.AddObject(widget->objectName(),
                    DesignRect{r.top(), r.left(), r.top() + r.height(), r.left() + r.width()});
    collectChildren(widget);
  }
}

bool DesignRects::Find(const QString& name, DesignRect& rect) const {
  const int index = list_.IndexOf(name);
  // The caller's rect is left untouched when the name is missing.
  if (index < 0) return false;
  rect = list_.Objects(index);
  return true;
}

void DesignRects::Put(const QString& name, DesignRect rect) {
  const int index = list_.IndexOf(name);
  if (index >= 0) {
    list_.SetObject(index, rect);
  } else {
    list_.AddObject(name, rect);
  }
}

void DesignRects::Remove(const QString& name) {
  const int index = list_.IndexOf(name);
  if (index >= 0) list_.Delete(index);
}
