#pragma once
// Watches a control's pointer input (mouse and touch) and names each finished stroke with
// StrokeGesture. It only looks: the control still gets every event, so taps, pans and menus work
// as before, and a stroke that is no gesture raises nothing.

#include <QList>
#include <QObject>
#include <QPointF>

class QWidget;

class StrokeGestureInput : public QObject {
  Q_OBJECT
 public:
  // Watches control, which must outlive nothing of this: the watcher is the control's child.
  explicit StrokeGestureInput(QWidget* control);

 signals:
  // A finished stroke with a shape; id is a StrokeGesture identifier.
  void OnGesture(int id);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void begin(QPointF at);
  void extend(QPointF at);
  void finish(QPointF at);

  QWidget* control_;
  QList<QPointF> stroke_;
  bool drawing_ = false;
};
