#include "mainwindow/MainFormPowerTargets.h"

#include "core/ShowMessageDialog.h"
#include "core/Translator.h"
#include "mainwindow/TMainForm.h"
#include "platform/log/Log.h"

namespace {
// Yes and No with the confirmation icon.
constexpr int kYesNoQuestion = 4 | 32;
}  // namespace

bool MainFormPowerTargets::ExitAllowed() { return form_.checkExitPassword(); }

int MainFormPowerTargets::Ask(const QString& text) {
  return ShowMessageDialog(text, QString(), kYesNoQuestion);
}

void MainFormPowerTargets::ShowHint(const QString& title, const QString& text, const QString& image, int ms) {
  form_.ShowQueueHint(title, text, image, ms);
}

QString MainFormPowerTargets::Translate(const QString& text) { return ::Translate(text); }

// The overlay window arrives with the cover and help windows; until then the
// message goes to the log and the status text.
void MainFormPowerTargets::ShowOverlayMessage(const QString& text) {
  Log::message(QStringLiteral("Overlay: ") + text);
  form_.SetInfo(text);
}
