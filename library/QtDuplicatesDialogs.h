#pragma once
// The duplicates finder's questions as real Qt boxes over its window.

#include "library/DuplicatesDialogs.h"

class QWidget;

class QtDuplicatesDialogs : public DuplicatesDialogs {
 public:
  explicit QtDuplicatesDialogs(QWidget* owner) : owner_(owner) {}

  bool Confirm(const QString& question) override;
  void Warn(const QString& text) override;
  QString ChooseFolder(const QString& title) override;

 private:
  QWidget* owner_;
};
