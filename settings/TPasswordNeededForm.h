#pragma once
// The window that asks for the access password before a guarded action.
// Created once by the object factory, which also deletes it at exit; it has
// no Qt parent, so nothing else deletes it.

#include <memory>

#include "settings/PasswordWindow.h"

namespace Ui {
class TPasswordNeededForm;
}

class TPasswordNeededForm : public PasswordWindow {
  Q_OBJECT
 public:
  explicit TPasswordNeededForm(QWidget* owner = nullptr);
  ~TPasswordNeededForm() override;

 private:
  std::unique_ptr<Ui::TPasswordNeededForm> ui_;
};
