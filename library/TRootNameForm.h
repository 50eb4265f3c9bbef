#pragma once
// The dialog that asks for the name of a music root.
// Created once by the object factory, which also deletes it at exit; it has
// no Qt parent, so nothing else deletes it.

#include <QDialog>

class TRootNameForm : public QDialog {
  Q_OBJECT
 public:
  explicit TRootNameForm(QWidget* owner = nullptr);
  ~TRootNameForm() override;
};
