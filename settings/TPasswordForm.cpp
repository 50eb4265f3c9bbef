/*
 * Builds the new-password window on top of PasswordWindow, which is handed the edit and both
 * buttons, and renews the file hint at each showing.
 */
#include "settings/TPasswordForm.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "controls/TTouchKeyboard.h"
#include "core/ProcessValues.h"
#include "ui_TPasswordForm.h"

TPasswordForm::TPasswordForm(QWidget* owner)
    : PasswordWindow(owner, QStringLiteral("Enter new password")),
      ui_(std::make_unique<Ui::TPasswordForm>()) {
  ui_->setupUi(this);
  setObjectName(QStringLiteral("PasswordForm"));
  // Needs setupUi first, which creates these widgets.
  AttachControls(ui_->passwordEdit, ui_->okButton, ui_->CloseButton);
  ui_->touchKeyboard->UsePasswordLayout();
}

// Defined here because unique_ptr needs the complete Ui class to delete it.
TPasswordForm::~TPasswordForm() = default;

void TPasswordForm::showEvent(QShowEvent* event) {
  // Built here: the data folder is only known once the player has started.
  ui_->dataFileLabel->setText(
      QStringLiteral("find it in the %1 file.").arg(DATADIR + QStringLiteral("/TheQorvane.ini")));
  PasswordWindow::showEvent(event);
}
