#pragma once
// The dialog that asks for the name of a new language.
// Created once by the object factory, which also deletes it at exit; it has
// no Qt parent, so nothing else deletes it.

#include <QDialog>

class TLanguageForm : public QDialog {
  Q_OBJECT
 public:
  explicit TLanguageForm(QWidget* owner = nullptr);
  ~TLanguageForm() override;
};
