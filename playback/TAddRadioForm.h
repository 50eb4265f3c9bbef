#pragma once
// The dialog that adds an internet radio station to the favourites.
// Created once by the object factory, which also deletes it at exit; it has
// no Qt parent, so nothing else deletes it.

#include <QDialog>

class TAddRadioForm : public QDialog {
  Q_OBJECT
 public:
  explicit TAddRadioForm(QWidget* owner = nullptr);
  ~TAddRadioForm() override;
};
