#pragma once
// The dialog that asks for a password before a guarded action.
// Created once by the object factory, which also deletes it at exit; it has
// no Qt parent, so nothing else deletes it.

#include <QDialog>

class TPasswordNeededForm : public QDialog {
  Q_OBJECT
 public:
  explicit TPasswordNeededForm(QWidget* owner = nullptr);
  ~TPasswordNeededForm() override;
};
