#pragma once
// The progress panel shown while the music roots are scanned.
// Created once by the object factory, which also deletes it at exit; it has
// no Qt parent, so nothing else deletes it.

#include <QWidget>

class TRefreshForm : public QWidget {
  Q_OBJECT
 public:
  explicit TRefreshForm(QWidget* owner = nullptr);
  ~TRefreshForm() override;
};
