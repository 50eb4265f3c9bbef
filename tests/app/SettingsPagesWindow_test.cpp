// The settings dialog's other pages with the real window: the queue size counted at the next
// pick without saving, the remote-control server moved to another port at once, and "Reset
// settings" asked first.

#include <gtest/gtest.h>

#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include "core/ProcessValues.h"
#include "core/TPropertyStorage.h"
#include "core/TQuivFactory.h"
#include "mainwindow/TMainForm.h"
#include "network/remote/TRemoteControlled.h"
#include "settings/TSettingsForm.h"
#include "tests/app/LibraryWindowFixture.h"
#include "tests/support/MessageBoxAnswerer.h"

namespace {

using SettingsPagesWindow = LibraryWindowFixture;

// A port of the spinner's range that nothing on this machine listens on now.
quint16 freePort(quint16 other = 0) {
  // Tries 5100, 5107, 5114 and so on, and returns 0 when none can be listened on. The probe closes
  // as it goes out of scope, so the port is free again for the caller but not reserved.
  for (quint16 port = 5100; port < 9999; port += 7) {
    // Since a returned port is free again, a second call would find the same one. Passing the
    // first result as other keeps the two apart.
    if (port == other) continue;
    QTcpServer probe;
    if (probe.listen(QHostAddress::Any, port)) return port;
  }
  return 0;
}

bool connects(quint16 port) {
  QTcpSocket socket;
  socket.connectToHost(QHostAddress::LocalHost, port);
  // This blocks without running the event loop. The system completes the connection for a
  // listening socket, so it works even when the server lives in this thread.
  return socket.waitForConnected(2000);
}

template <class T>
T* dialogControl(const char* name) {
  // findChild gives null when no child has this object name and type, and the callers use the
  // result unchecked, so both must match the dialog's widget.
  return GetFactory()->GetSettingsForm()->findChild<T*>(QString::fromLatin1(name));
}

TEST_F(SettingsPagesWindow, TheQueueSizeCountsAtTheNextPickWithoutSaving) {
  writeLibrary({QStringLiteral("Alive"), QStringLiteral("Bright"), QStringLiteral("Calm"), QStringLiteral("Dawn")});
  TMainForm form;
  startUp(form);
  // Changing the spinner is the whole action here, with no save button pressed. All four songs are
  // then picked in order, and the first three stay queued.
  dialogControl<QSpinBox>("queueSize")->setValue(3);
  for (const QString& path : paths) pickThroughTheLists(form, path);
  EXPECT_EQ(queuedPaths(form), paths.mid(0, 3)) << "the fourth pick is refused";
  form.CleanUp();
}

TEST_F(SettingsPagesWindow, AnotherPortMovesTheServerAtOnceAndATakenOneIsLogged) {
  const quint16 first = freePort();
  const quint16 second = freePort(first);
  ASSERT_NE(first, 0);
  ASSERT_NE(second, 0);
  // The port has to be stored before the window starts, because the server is expected to listen
  // on it from the start.
  TPropertyStorage::WriteInteger(QStringLiteral("Remote Controller"), QStringLiteral("Port"), first);
  TMainForm form;
  startUp(form);
  ASSERT_NE(GetFactory()->GetRemoteController(), nullptr);
  // Shows that the old port did answer; otherwise the refusal after the move would prove nothing.
  ASSERT_TRUE(connects(first));

  dialogControl<QSpinBox>("portSpinner")->setValue(second);
  EXPECT_EQ(TPropertyStorage::ReadInteger(QStringLiteral("Remote Controller"), QStringLiteral("Port"), 0), second);
  EXPECT_TRUE(connects(second));
  EXPECT_FALSE(connects(first));

  // A port another program holds: logged, the spinner keeps it, the player runs on.
  QTcpServer holder;
  // The server has left the first port by now, so that one can be found again: with 5100 and 5107
  // as the first two, the held port is 5100.
  const quint16 held = freePort(second);
  ASSERT_TRUE(holder.listen(QHostAddress::Any, held));
  // Cleared so that the line looked for below can come only from this change of port.
  Log::memory().clear();
  dialogControl<QSpinBox>("portSpinner")->setValue(held);
  EXPECT_EQ(dialogControl<QSpinBox>("portSpinner")->value(), held);
  EXPECT_TRUE(Log::memory().toText().contains(QStringLiteral("RemoteControl NOT created")));
  EXPECT_FALSE(ApplicationClosing);
  form.CleanUp();
}

class ResetSettingsWindow : public LibraryWindowFixture, public ::testing::WithParamInterface<bool> {};

TEST_P(ResetSettingsWindow, IsAskedFirstAndYesEndsThePlayerWithoutWritingSettings) {
  const bool yes = GetParam();
  TMainForm form;
  startUp(form);
  TSettingsForm* dialog = GetFactory()->GetSettingsForm();
  dialog->ShowPage(-1);
  QString asked;
  // The answerer must exist before the click, because click() runs the button's handler before it
  // returns and the question is asked inside it.
  MessageBoxAnswerer answerer(yes ? QMessageBox::Yes : QMessageBox::No,
                              [&](QMessageBox& box) { asked = box.windowTitle() + "|" + box.text(); });
  dialogControl<QPushButton>("resetSettingsButton")->click();
  EXPECT_EQ(asked, QStringLiteral("Resetting the settings|Do you realy want to reset all settings?"));
  EXPECT_EQ(restartCmd, yes ? QStringLiteral("ResetSettings") : QString());
  EXPECT_EQ(dialog->isVisible(), !yes);
  // The write is tried after either answer. After a no it reads back as 1; after a yes it is
  // dropped and the read falls to the empty default.
  TPropertyStorage::WriteString(QStringLiteral("SettingsForm"), QStringLiteral("Probe"), QStringLiteral("1"));
  EXPECT_EQ(TPropertyStorage::ReadString(QStringLiteral("SettingsForm"), QStringLiteral("Probe"), {}),
            yes ? QString() : QStringLiteral("1"))
      << "after a yes no setting is written any more";
  dialog->close();
  form.CleanUp();
}

INSTANTIATE_TEST_SUITE_P(Answers, ResetSettingsWindow, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "Yes" : "No"); });

}  // namespace
