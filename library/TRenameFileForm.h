#pragma once
// The dialog that renames a song's file.
// Created once by the object factory, which also deletes it at exit; it has
// no Qt parent, so nothing else deletes it.

#include <QDialog>

class TRenameFileForm : public QDialog {
  Q_OBJECT
 public:
  explicit TRenameFileForm(QWidget* owner = nullptr);
  ~TRenameFileForm() override;
};
