#pragma once
// The translation editor for the current language file.
// Created once by the object factory, which also deletes it at exit; it has
// no Qt parent, so nothing else deletes it.

#include <QDialog>

class TTranslationForm : public QDialog {
  Q_OBJECT
 public:
  explicit TTranslationForm(QWidget* owner = nullptr);
  ~TTranslationForm() override;
};
