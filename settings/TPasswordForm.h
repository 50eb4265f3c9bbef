#pragma once
// The dialog that sets the access passwords.
// Created once by the object factory, which also deletes it at exit; it has
// no Qt parent, so nothing else deletes it.

#include <QDialog>

class TPasswordForm : public QDialog {
  Q_OBJECT
 public:
  explicit TPasswordForm(QWidget* owner = nullptr);
  ~TPasswordForm() override;
};
