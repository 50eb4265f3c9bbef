#include "library/TPlaylistManagerForm.h"

TPlaylistManagerForm::TPlaylistManagerForm(QWidget* owner) : QWidget(owner) {
  setObjectName(QStringLiteral("PlaylistManagerForm"));
}

TPlaylistManagerForm::~TPlaylistManagerForm() = default;
