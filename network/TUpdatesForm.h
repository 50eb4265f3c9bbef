#pragma once
// The window that tells the operator about a newer program version.
// Created once by the object factory, which also deletes it at exit; it has
// no Qt parent, so nothing else deletes it.

#include <QDialog>

class TUpdatesForm : public QDialog {
  Q_OBJECT
 public:
  explicit TUpdatesForm(QWidget* owner = nullptr);
  ~TUpdatesForm() override;
};
