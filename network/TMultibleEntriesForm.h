#pragma once
// The chooser shown when freedb knows more than one disc for a CD.
// Created once by the object factory, which also deletes it at exit; it has
// no Qt parent, so nothing else deletes it.

#include <QDialog>

class TMultibleEntriesForm : public QDialog {
  Q_OBJECT
 public:
  explicit TMultibleEntriesForm(QWidget* owner = nullptr);
  ~TMultibleEntriesForm() override;
};
