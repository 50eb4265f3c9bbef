/*
 * Builds the password prompt: the form's edit and buttons are handed to PasswordWindow, and the
 * touch keyboard gets its password layout.
 */
#include "settings/TPasswordNeededForm.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "controls/TTouchKeyboard.h"
#include "ui_TPasswordNeededForm.h"

TPasswordNeededForm::TPasswordNeededForm(QWidget* owner)
    : PasswordWindow(owner, QStringLiteral("Password required!")),
      ui_(std::make_unique<Ui::TPasswordNeededForm>()) {
  ui_->setupUi(this);
  setObjectName(QStringLiteral("PasswordNeededForm"));
  // The widgets exist only once setupUi has run.
  AttachControls(ui_->passwordEdit, ui_->okButton, ui_->CloseButton);
  ui_->touchKeyboard->UsePasswordLayout();
}

TPasswordNeededForm::~TPasswordNeededForm() = default;
