/*
 * Sets up a cover window around one stretched picture on black, whose clicks go on to
 * CoverClicked().
 */
#include "mainwindow/TCoverForm.h"

#include "controls/TImagePanel.h"
#include "ui_TCoverForm.h"

TCoverForm::TCoverForm(QWidget* owner) : CoverWindow(owner), ui_(std::make_unique<Ui::TCoverForm>()) {
  ui_->setupUi(this);
  setObjectName(QStringLiteral("CoverForm"));
  ui_->CoverImage->SetStretch(true);
  ui_->CoverImage->SetColor(Qt::black);
  SetBorderPanel(ui_->Panel1, ui_->panelLayout);
  connect(ui_->CoverImage, &TImagePanel::OnClick, this, &TCoverForm::CoverImageClick);
}

// Defined here because unique_ptr needs the complete Ui type to delete it.
TCoverForm::~TCoverForm() = default;

TImagePanel* TCoverForm::CoverImage() const { return ui_->CoverImage; }
