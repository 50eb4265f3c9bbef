#pragma once
// The browse cover window: the large cover of the chosen album, parked
// off-screen while it is not shown.
// Created once by the object factory, which also deletes it at exit; it has
// no Qt parent, so nothing else deletes it.

#include <QWidget>

class TCoverForm : public QWidget {
  Q_OBJECT
 public:
  explicit TCoverForm(QWidget* owner = nullptr);
  ~TCoverForm() override;
};
