#include "library/TSongSearchForm.h"

TSongSearchForm::TSongSearchForm(QWidget* owner) : QWidget(owner) {
  setObjectName(QStringLiteral("SongSearchForm"));
}

TSongSearchForm::~TSongSearchForm() = default;
