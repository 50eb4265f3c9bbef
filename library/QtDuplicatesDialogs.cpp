/*
 * Puts the duplicates finder's questions to the user. Confirm and Warn go through the shared
 * message helpers; ChooseFolder first asks MayAskNow, and a refusal gives the same empty string as
 * a cancelled dialog.
 */
#include "library/QtDuplicatesDialogs.h"

#include <QFileDialog>

#include "core/ShowMessageDialog.h"
#include "core/Translator.h"

namespace {

constexpr int kWarningIcon = 48;

}  // namespace

bool QtDuplicatesDialogs::Confirm(const QString& question) { return ConfirmedByUser(question); }

void QtDuplicatesDialogs::Warn(const QString& text) {
  ShowMessageDialog(text, Translate(QStringLiteral("Warning")), kWarningIcon);
}

QString QtDuplicatesDialogs::ChooseFolder(const QString& title) {
  if (!MayAskNow(title)) return QString();
  return QFileDialog::getExistingDirectory(owner_, title, QString(),
                                           QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
}
