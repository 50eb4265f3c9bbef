#pragma once
// The duplicates finder.
// Created once by the object factory, which also deletes it at exit; it has
// no Qt parent, so nothing else deletes it.

#include <QWidget>

class TDuplicatesForm : public QWidget {
  Q_OBJECT
 public:
  explicit TDuplicatesForm(QWidget* owner = nullptr);
  ~TDuplicatesForm() override;
};
