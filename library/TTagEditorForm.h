#pragma once
// The tag editor for the tags, rating and cover of songs.
// Created once by the object factory, which also deletes it at exit; it has
// no Qt parent, so nothing else deletes it.

#include <QDialog>

class TTagEditorForm : public QDialog {
  Q_OBJECT
 public:
  explicit TTagEditorForm(QWidget* owner = nullptr);
  ~TTagEditorForm() override;
};
