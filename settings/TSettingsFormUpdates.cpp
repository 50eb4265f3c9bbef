// The update check of the "More Options" page: at start (when its option is
// on) and on "Get updates".

#include <QPushButton>

#include "core/ProcessValues.h"
#include "core/Translator.h"
#include "network/TUpdatesForm.h"
#include "network/UpdateCheck.h"
#include "network/WebSites.h"
#include "platform/log/Log.h"
#include "settings/TSettingsForm.h"
#include "ui_TSettingsForm.h"

void TSettingsForm::ConnectUpdateCheck() {
  updateCheck_ = std::make_unique<UpdateCheck>(UpdateSiteAddress());
  connect(updateCheck_.get(), &UpdateCheck::finished, this, &TSettingsForm::UpdateCheckFinished);
  connect(ui_->updateButton, &QPushButton::clicked, this, &TSettingsForm::updatesButtonClick);
}

void TSettingsForm::checkForUpdates() {
  // The first showing goes on at once; the outcome comes in while the window runs.
  showUpdatesWhenNewer_ = true;
  updateCheck_->Start();
}

bool TSettingsForm::isUpdatesAvailable() { return updateCheck_->CheckAndWait(); }

void TSettingsForm::UpdateCheckFinished(bool newer) {
  if (!showUpdatesWhenNewer_) return;
  showUpdatesWhenNewer_ = false;
  if (!newer) return;
  if (!updatesWindow_) {
    Log::message(QStringLiteral("checkForUpdates: no updates window to show ") + updateCheck_->OnlineVersion());
    return;
  }
  updatesWindow_->SetAvailableText(Translate(QStringLiteral("Updates available!")) + QStringLiteral(": <") +
                                   updateCheck_->OnlineVersion() + QStringLiteral(">"));
  updatesWindow_->SetRevisions(updateCheck_->Revisions());
  // Modal, but no nested event loop: the player's ticks go on behind it.
  updatesWindow_->setWindowModality(Qt::ApplicationModal);
  updatesWindow_->show();
  updatesWindow_->raise();
}

void TSettingsForm::updatesButtonClick() {
  // A start-up check still running is this check's answer too; only this one shows the window.
  showUpdatesWhenNewer_ = false;
  const bool newer = isUpdatesAvailable();
  if (!updatesWindow_) {
    Log::message(QStringLiteral("updatesButtonClick: no updates window"));
    return;
  }
  updatesWindow_->SetAvailableText(
      newer ? Translate(QStringLiteral("Updates available!")) + QStringLiteral(": <") + updateCheck_->OnlineVersion() +
                  QStringLiteral(">")
            : Translate(QStringLiteral("No updates available - your version is")) + QStringLiteral(" <") +
                  ProgramVersion + QStringLiteral(">"));
  updatesWindow_->SetRevisions(updateCheck_->Revisions());
  updatesWindow_->exec();
}
