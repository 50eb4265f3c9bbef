#pragma once
// The help window listing the commands and their shortcuts.
// Created once by the object factory, which also deletes it at exit; it has
// no Qt parent, so nothing else deletes it.

#include <QWidget>

class THelp1Form : public QWidget {
  Q_OBJECT
 public:
  explicit THelp1Form(QWidget* owner = nullptr);
  ~THelp1Form() override;
};
