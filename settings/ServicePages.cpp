/*
 * Ties the port spinner, the page tabs and the streaming switch to the stored settings and the
 * player. The constructor connects the widgets' signals, and the slots pass each change on through
 * targets_. Until SetTargets has supplied one, a new port is only stored and logged, and the
 * streaming switch starts nothing.
 */
#include "settings/ServicePages.h"

#include <QSignalBlocker>
#include <QSpinBox>
#include <QTreeWidget>

#include "core/TPropertyStorage.h"
#include "library/MusicRoots.h"
#include "platform/log/Log.h"
#include "platform/network/InterfaceAddresses.h"
#include "settings/ServicePagesTargets.h"
#include "ui_TSettingsForm.h"

namespace {
// The import is done and the player takes guests.
constexpr int kApplicationReady = 2;
}  // namespace

ServicePages::ServicePages(Ui::TSettingsForm& ui, const InterfaceAddresses& addresses, QObject* parent)
    : QObject(parent), ui_(ui), addresses_(addresses) {
  // Made after the stored port is loaded; a typed port counts once it is complete.
  ui_.portSpinner->setKeyboardTracking(false);
  // With keyboard tracking off, typing 8080 reports one value on Enter or loss of focus, not 8, 80
  // and 808 as well, each of which would restart the server.
  connect(ui_.portSpinner, &QSpinBox::valueChanged, this, &ServicePages::portSpinnerSelectedValueChanged);
  connect(ui_.PageControl1, &QTabWidget::currentChanged, this, &ServicePages::PageControl1Change);
  connect(ui_.spotifyEnabledSlider, &QPushButton::toggled, this, &ServicePages::spotifyEnabledSliderStateChanged);
}

void ServicePages::portSpinnerSelectedValueChanged(int port) {
  // Written before the restart, because the server listens again on the stored port.
  TPropertyStorage::WriteInteger(QStringLiteral("Remote Controller"), QStringLiteral("Port"), port);
  Log::message(QStringLiteral("Settings: Remote control port <%1>").arg(port));
  if (targets_) targets_->RestartRemoteControl();
}

void ServicePages::PageControl1Change() {
  // The signal comes for each change of page, but the interfaces are looked up only for the
  // address page.
  if (ui_.PageControl1->currentWidget() != ui_.IPhoneSheet) return;
  const QString address = InterfaceAddresses::FirstReachableIPv4(addresses_.All());
  if (address.isEmpty()) Log::message(QStringLiteral("Settings: No network address other than this machine's own"));
  // With no address found this empties the label, so an earlier address does not linger.
  ui_.ipLabel->setText(address);
}

void ServicePages::spotifyEnabledSliderStateChanged(bool on) {
  if (!targets_ || !targets_->ApplicationReady()) return;
  if (on) {
    // Shown before the login begins, so that an EndLoginProgress arriving during the call would
    // still hide it.
    ui_.loginProgressBar->show();
    targets_->StreamingLogin(ui_.spotifyUsername->text(), ui_.spotifyPassword->text());
  } else {
    targets_->StreamingLogout();
    targets_->SetSearchStreamingButtonsVisible(false);
    ui_.loginProgressBar->hide();
  }
  tickStreamingRoot(on);
}

bool ServicePages::StreamingSwitchOn() const { return ui_.spotifyEnabledSlider->isChecked(); }

QString ServicePages::StreamingUserName() const { return ui_.spotifyUsername->text(); }

QString ServicePages::StreamingPassword() const { return ui_.spotifyPassword->text(); }

void ServicePages::EndLoginProgress(bool switchOff) {
  ui_.loginProgressBar->hide();
  if (!switchOff) return;
  // Without the blocker, unchecking would emit toggled and run the logout branch of
  // spotifyEnabledSliderStateChanged.
  const QSignalBlocker quiet(ui_.spotifyEnabledSlider);
  ui_.spotifyEnabledSlider->setChecked(false);
}

void ServicePages::tickStreamingRoot(bool on) {
  QTreeWidget* roots = ui_.RootsListView;
  for (int row = 0; row < roots->topLevelItemCount(); ++row) {
    QTreeWidgetItem* item = roots->topLevelItem(row);
    // The row is found by its text in the first column. Only the first match is ticked, and
    // without one nothing happens.
    if (item->text(0) != MusicRoots::kSpotify) continue;
    // The roots list's own handler takes the tick from here.
    item->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
    return;
  }
}
