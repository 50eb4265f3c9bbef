#pragma once
// The window that sets a new access password. Below the edit it reminds the
// operator where a forgotten password can be read: the settings file.
// Created once by the object factory, which also deletes it at exit; it has
// no Qt parent, so nothing else deletes it.

#include <memory>

#include "settings/PasswordWindow.h"

namespace Ui {
class TPasswordForm;
}

class TPasswordForm : public PasswordWindow {
  Q_OBJECT
 public:
  explicit TPasswordForm(QWidget* owner = nullptr);
  ~TPasswordForm() override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  std::unique_ptr<Ui::TPasswordForm> ui_;
};
