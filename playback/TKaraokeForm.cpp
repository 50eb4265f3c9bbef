#include "playback/TKaraokeForm.h"

TKaraokeForm::TKaraokeForm(QWidget* owner) : QWidget(owner) { setObjectName(QStringLiteral("KaraokeForm")); }

TKaraokeForm::~TKaraokeForm() = default;
