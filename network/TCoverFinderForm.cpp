/*
 * Sets up the dialog, whose FindCover() logs the search terms and clears the chosen picture, so
 * none is left over from an earlier call.
 */
#include "network/TCoverFinderForm.h"

#include "platform/log/Log.h"

TCoverFinderForm::TCoverFinderForm(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("CoverFinderForm"));
}

TCoverFinderForm::~TCoverFinderForm() = default;

void TCoverFinderForm::FindCover(const QString& artist, const QString& keywords) {
  Log::message(QStringLiteral("FindCover: artist=<") + artist + QStringLiteral("> keywords=<") + keywords +
               QStringLiteral(">"));
  selectedCover_ = QImage();
}
