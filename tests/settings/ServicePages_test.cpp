// The remote-control and streaming pages of the settings dialog: the port stored and the server
// restarted at once, this machine's address for the phone, the streaming switch acting only once
// the player is ready, and the queue size counted live.

#include "settings/ServicePages.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTreeWidget>

#include "core/ProcessValues.h"
#include "core/TPropertyStorage.h"
#include "platform/log/Log.h"
#include "platform/network/InterfaceAddresses.h"
#include "settings/ServicePagesTargets.h"
#include "settings/TSettingsForm.h"
#include "tests/settings/FakeOptionTargets.h"
#include "tests/support/TestEnvironment.h"

namespace {

// Records the calls it receives as plain text, in order, so a test can compare the whole list at
// once and notice an extra call or a wrong order as well as an absent one.
struct FakeServiceTargets : ServicePagesTargets {
  bool ready = true;
  QStringList calls;
  bool ApplicationReady() const override { return ready; }
  void RestartRemoteControl() override {
    // The port is read from the store at the moment of the call, so "restart 8112" proves that the
    // new port was saved before the restart was asked for.
    calls << QStringLiteral("restart %1").arg(
        TPropertyStorage::ReadInteger(QStringLiteral("Remote Controller"), QStringLiteral("Port"), 0));
  }
  void StreamingLogin(const QString& userName, const QString& password) override {
    calls << QStringLiteral("login %1 %2").arg(userName, password);
  }
  void StreamingLogout() override { calls << QStringLiteral("logout"); }
  void SetSearchStreamingButtonsVisible(bool visible) override {
    calls << QStringLiteral("search buttons %1").arg(visible);
  }
};

struct FakeAddresses : InterfaceAddresses {
  QList<InterfaceAddress> addresses;
  QList<InterfaceAddress> All() const override { return addresses; }
};

class ServicePagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FirstRun = false;
    // A streaming account makes the roots list carry its "Spotify" row.
    TPropertyStorage::WriteString(QStringLiteral("Spotify"), QStringLiteral("Username"), QStringLiteral("dj"));
    TPropertyStorage::WriteString(QStringLiteral("Spotify"), QStringLiteral("Password"), QStringLiteral("pw"));
    TPropertyStorage::WriteInteger(QStringLiteral("Remote Controller"), QStringLiteral("Port"), 8111);
    SettingsFormServices services;
    // The form gets plain pointers to members of this fixture, here and in the two setters below,
    // so those members have to outlive it.
    services.interfaceAddresses = &addresses;
    form = std::make_unique<TSettingsForm>(nullptr, std::move(services));
    form->PostInit();
    form->SetServiceTargets(&targets);
    form->SetOptionTargets(&options);
    Log::memory().clear();
  }
  void TearDown() override {
    // The form goes before the process-wide values are put back, so nothing it does while closing
    // can change them for the next test.
    form.reset();
    FirstRun = false;
    restartCmd.clear();
  }
  template <class T>
  T* control(const char* name) {
    T* found = form->findChild<T*>(QString::fromLatin1(name));
    // A function that returns a value cannot use ASSERT, so a wrong name is reported here and the
    // null is still returned.
    EXPECT_NE(found, nullptr) << name;
    return found;
  }
  // Looks the row up by its caption and not by a fixed index. The result is null when there is no
  // such row, so a test asserts it before use.
  QTreeWidgetItem* streamingRow() {
    auto* roots = control<QTreeWidget>("RootsListView");
    for (int row = 0; row < roots->topLevelItemCount(); ++row)
      if (roots->topLevelItem(row)->text(0) == QStringLiteral("Spotify")) return roots->topLevelItem(row);
    return nullptr;
  }
  static int storedPort() {
    return TPropertyStorage::ReadInteger(QStringLiteral("Remote Controller"), QStringLiteral("Port"), 0);
  }

  ScopedSettings settings;
  FakeAddresses addresses;
  FakeServiceTargets targets;
  FakeOptionTargets options;
  std::unique_ptr<TSettingsForm> form;
};

TEST_F(ServicePagesTest, APortIsStoredAtOnceAndTheServerListensOnIt) {
  auto* port = control<QSpinBox>("portSpinner");
  ASSERT_EQ(port->value(), 8111) << "loading the stored port restarted nothing";
  EXPECT_TRUE(targets.calls.isEmpty());
  port->setValue(8112);
  EXPECT_EQ(storedPort(), 8112);
  EXPECT_EQ(targets.calls, QStringList{QStringLiteral("restart 8112")});
  // The spinner runs round from the top to the bottom.
  port->setValue(9999);
  port->stepUp();
  EXPECT_EQ(port->value(), 5000);
  EXPECT_EQ(storedPort(), 5000);
}

TEST_F(ServicePagesTest, TheAddressPageShowsTheMachinesReachableAddress) {
  auto* pages = control<QTabWidget>("PageControl1");
  auto* sheet = control<QWidget>("IPhoneSheet");
  addresses.addresses = {{QHostAddress(QStringLiteral("127.0.0.1")), true, true},
                         {QHostAddress(QStringLiteral("192.168.4.31")), true, false}};
  pages->setCurrentWidget(sheet);
  EXPECT_EQ(control<QLabel>("ipLabel")->text(), QStringLiteral("192.168.4.31"));
  // Leaving the page makes the next selection a real change; a QTabWidget does not signal when its
  // current page is selected again.
  pages->setCurrentIndex(0);
  // With nothing but loopback left, the old address must go from the label, and the log tells why
  // it is empty.
  addresses.addresses = {{QHostAddress(QStringLiteral("127.0.0.1")), true, true}};
  pages->setCurrentWidget(sheet);
  EXPECT_EQ(control<QLabel>("ipLabel")->text(), QString());
  EXPECT_TRUE(Log::memory().toText().contains(QStringLiteral("No network address")));
}

TEST_F(ServicePagesTest, TheStreamingSwitchActsOnlyOnceThePlayerIsReady) {
  auto* streaming = control<QPushButton>("spotifyEnabledSlider");
  auto* bar = control<QProgressBar>("loginProgressBar");
  ASSERT_NE(streamingRow(), nullptr);
  ASSERT_FALSE(streaming->isChecked());
  // A new account's row comes unticked: its playlist shows once the switch is turned on.
  EXPECT_EQ(streamingRow()->checkState(0), Qt::Unchecked);

  targets.ready = false;
  streaming->click();
  EXPECT_TRUE(streaming->isChecked()) << "the switch itself moves";
  EXPECT_TRUE(targets.calls.isEmpty());
  EXPECT_EQ(streamingRow()->checkState(0), Qt::Unchecked);
  // Turns the switch back off, so that the click after the player has become ready turns it on.
  streaming->click();

  targets.ready = true;
  streaming->click();
  EXPECT_EQ(targets.calls, QStringList{QStringLiteral("login dj pw")});
  // isHidden is asked and not isVisible, because this form is never shown and isVisible would be
  // false for all its children.
  EXPECT_FALSE(bar->isHidden());
  EXPECT_EQ(streamingRow()->checkState(0), Qt::Checked);
  targets.calls.clear();
  streaming->click();
  EXPECT_EQ(targets.calls, (QStringList{QStringLiteral("logout"), QStringLiteral("search buttons 0")}));
  EXPECT_TRUE(bar->isHidden());
  EXPECT_EQ(streamingRow()->checkState(0), Qt::Unchecked);
}

// What the streaming thread's hand-overs change on the page: a failed login turns the switch off
// without asking for a logout; either end hides the bar.
TEST_F(ServicePagesTest, TheEndOfALoginHidesTheBarAndAFailureTurnsTheSwitchOffQuietly) {
  auto* streaming = control<QPushButton>("spotifyEnabledSlider");
  auto* bar = control<QProgressBar>("loginProgressBar");
  streaming->click();
  ASSERT_FALSE(bar->isHidden());
  EXPECT_TRUE(form->Services().StreamingSwitchOn());
  EXPECT_EQ(form->Services().StreamingUserName(), QStringLiteral("dj"));
  EXPECT_EQ(form->Services().StreamingPassword(), QStringLiteral("pw"));
  targets.calls.clear();
  // The argument says whether the login failed: false leaves the switch on, true further down
  // turns it off.
  form->Services().EndLoginProgress(false);
  EXPECT_TRUE(bar->isHidden());
  EXPECT_TRUE(streaming->isChecked());
  // Brought back by hand, so that the second call has a bar to hide.
  bar->show();
  form->Services().EndLoginProgress(true);
  EXPECT_TRUE(bar->isHidden());
  EXPECT_FALSE(streaming->isChecked());
  EXPECT_FALSE(form->Services().StreamingSwitchOn());
  // The list was cleared after the login, so an empty list proves that turning the switch off here
  // did not go the way of a click, which would have asked for a logout.
  EXPECT_TRUE(targets.calls.isEmpty());
}

TEST_F(ServicePagesTest, TheQueueSizeIsTheSpinnersOwnValueSavedOrNot) {
  control<QSpinBox>("queueSize")->setValue(3);
  EXPECT_EQ(form->QueueSize(), 3);
  // The fallback of -1 tells a missing key from a stored 0. The store still answers 0 while the
  // spinner is at 3, so QueueSize cannot have come from there.
  EXPECT_EQ(TPropertyStorage::ReadInteger(QStringLiteral("SettingsForm"), QStringLiteral("QueueSize"), -1), 0);
}

}  // namespace
