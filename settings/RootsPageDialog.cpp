/*
 * Answers the root commands with the settings form's own state, services and widgets. It stores
 * nothing but the reference to the form, which must therefore outlive it. Where the form has no
 * naming dialog or no balloon, the name comes back empty and the warning is dropped.
 */
#include "settings/RootsPageDialog.h"

#include <QFileDialog>
#include <QFileInfo>

#include "controls/TBalloonHint.h"
#include "core/ShowMessageDialog.h"
#include "core/Translator.h"
#include "settings/RootNameAsker.h"
#include "settings/SettingsFormHooks.h"
#include "settings/TSettingsForm.h"
#include "ui_TSettingsForm.h"

namespace {
// Warnings of the root commands stay this long.
constexpr int kRootWarningMs = 15000;
}  // namespace

QString RootsPageDialog::PickFolder() {
  if (!MayAskNow(Translate(QStringLiteral("Add a music root")))) return QString();
  // Picking "/music/Rock" makes "/music" the next starting folder. A cancelled dialog returns an
  // empty string, as a refused question does, and leaves the starting folder alone.
  const QString folder = QFileDialog::getExistingDirectory(
      &form_, Translate(QStringLiteral("Add a music root")), form_.rootsPath_);
  // The next pick starts beside this one.
  if (!folder.isEmpty()) form_.rootsPath_ = QFileInfo(folder).absolutePath();
  return folder;
}

QString RootsPageDialog::AskName(const QString& folder, const QString& proposal) {
  return form_.services_.rootNameAsker ? form_.services_.rootNameAsker->AskRootName(folder, proposal)
                                       : QString();
}

void RootsPageDialog::Warn(const QString& title, const QString& text) {
  TBalloonHint* balloon = form_.hooks_ ? form_.hooks_->Balloon() : nullptr;
  if (!balloon) return;
  // The balloon belongs to the main window, so the duration is set anew for each warning.
  balloon->SetDuration(kRootWarningMs);
  balloon->ShowTextHintBalloon(TBalloonHint::Kind::Error, title, text, 300, 50, 50, form_.ui_->AddRootButton,
                               TBalloonHint::Arrow::TopRight);
}

bool RootsPageDialog::StreamingSwitchOn() const { return form_.ui_->spotifyEnabledSlider->isChecked(); }

void RootsPageDialog::DisableControls() { form_.DisableControls(); }

void RootsPageDialog::EnableControls() { form_.EnableControls(); }

void RootsPageDialog::CloseDialog() {
  if (form_.isVisible()) form_.close();
}
