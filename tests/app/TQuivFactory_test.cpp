/*
 * Checks the factory that makes the program's windows, handlers and threads on first request and
 * owns them until it is destroyed. Most tests build a local TQuivFactory, ask it for products and
 * let its block end, then read the deletion lines from the in-memory log. The main form is
 * different: it makes itself known to the process-wide factory behind GetFactory(), so that test
 * deletes this factory before and after. The radio thread, the remote controller and the streaming
 * thread have tests of their own, because they are replaced, retried or started separately.
 */
#include "core/TQuivFactory.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QHostAddress>
#include <QLineEdit>
#include <QPushButton>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <functional>

#include "controls/TWindowMagnet.h"
#include "core/DispatchLog.h"
#include "core/ProcessValues.h"
#include "core/TLanguageForm.h"
#include "core/TPropertyStorage.h"
#include "core/TSplashScreen.h"
#include "mainwindow/TCoverForm.h"
#include "mainwindow/TMainForm.h"
#include "network/remote/TRemoteControlled.h"
#include "platform/log/Log.h"
#include "playback/TAddRadioForm.h"
#include "playback/TRadioThread.h"
#include "playback/radio/RadioConnection.h"
#include "playback/radio/RadioConnector.h"
#include "settings/TPasswordForm.h"
#include "settings/TPasswordNeededForm.h"
#include "settings/TSettingsForm.h"
#include "streaming/thread/TSpotifyThread.h"
#include "tests/support/MessageBoxAnswerer.h"
#include "tests/support/TestEnvironment.h"

namespace {

// Pairs a name for the failure trace with a getter whose result is reduced to an address, so that
// products of unrelated types fit in one table and can be compared for identity.
struct Product {
  const char* name;
  std::function<const void*(TQuivFactory&)> get;
};

// Every plain getter, in the factory's slot order.
const Product kProducts[] = {
    {"TSettingsForm", [](TQuivFactory& f) -> const void* { return f.GetSettingsForm(); }},
    {"TAudioHandler", [](TQuivFactory& f) -> const void* { return f.GetAudioHandler(); }},
    {"TCoverHandler", [](TQuivFactory& f) -> const void* { return f.GetCoverHandler(); }},
    {"TVolumeForm", [](TQuivFactory& f) -> const void* { return f.GetVolumeForm(); }},
    {"TMultibleEntriesForm", [](TQuivFactory& f) -> const void* { return f.GetMultibleEntriesForm(); }},
    {"THelp1Form", [](TQuivFactory& f) -> const void* { return f.GetHelpForm(); }},
    {"TKaraokeForm", [](TQuivFactory& f) -> const void* { return f.GetKaraokeForm(); }},
    {"TPasswordForm", [](TQuivFactory& f) -> const void* { return f.GetPasswordForm(); }},
    {"TPasswordNeededForm", [](TQuivFactory& f) -> const void* { return f.GetPasswordNeededForm(); }},
    {"TRefreshForm", [](TQuivFactory& f) -> const void* { return f.GetRefreshForm(); }},
    {"TRenameFileForm", [](TQuivFactory& f) -> const void* { return f.GetRenameFileForm(); }},
    {"TTagEditorForm", [](TQuivFactory& f) -> const void* { return f.GetTagEditorForm(); }},
    {"TUpdatesForm", [](TQuivFactory& f) -> const void* { return f.GetUpdatesForm(); }},
    {"TRipperForm", [](TQuivFactory& f) -> const void* { return f.GetRipperForm(); }},
    {"TCoverForm", [](TQuivFactory& f) -> const void* { return f.GetCoverForm(); }},
    {"TScreenSaverForm", [](TQuivFactory& f) -> const void* { return f.GetScreenSaverForm(); }},
    {"TCoverFinderForm", [](TQuivFactory& f) -> const void* { return f.GetCoverFinderForm(); }},
    {"TSongSearchForm", [](TQuivFactory& f) -> const void* { return f.GetSongSearchForm(); }},
    {"TPlaylistManagerForm", [](TQuivFactory& f) -> const void* { return f.GetPlaylistManagerForm(); }},
    {"TDuplicatesForm", [](TQuivFactory& f) -> const void* { return f.GetDuplicatesForm(); }},
    {"TLanguageForm", [](TQuivFactory& f) -> const void* { return f.GetLanguageForm(); }},
    {"TAddRadioForm", [](TQuivFactory& f) -> const void* { return f.GetAddRadioForm(); }},
    {"TGlassForm", [](TQuivFactory& f) -> const void* { return f.GetGlassForm(); }},
    {"TSpectrumForm", [](TQuivFactory& f) -> const void* { return f.GetSpectrumForm(); }},
    {"TCoverPlayingForm", [](TQuivFactory& f) -> const void* { return f.GetCoverPlayingForm(); }},
    {"TSplashScreen", [](TQuivFactory& f) -> const void* { return f.GetSplashScreen(); }},
    {"TRootNameForm", [](TQuivFactory& f) -> const void* { return f.GetRootNameForm(); }},
    {"TTranslationForm", [](TQuivFactory& f) -> const void* { return f.GetTranslationForm(); }},
};

// The names of "Factory: Deleting <...>" lines, in log order.
QStringList deletedInLogOrder() {
  QStringList names;
  for (const QString& line : Log::memory().toText().split(QLatin1Char('\n'))) {
    const int at = line.indexOf(QStringLiteral("Factory: Deleting <"));
    // The searched text is 19 characters long and chopped(1) drops the closing bracket, so a line
    // ending in "Factory: Deleting <TCoverForm>" gives TCoverForm. Whatever the log puts before
    // the text is skipped, but nothing may follow the bracket.
    if (at >= 0) names << line.mid(at + 19).chopped(1);
  }
  return names;
}

// The log belongs to the whole process. Clearing it before a test is what makes the counts and the
// deletion order below speak of that test alone.
class FactoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ApplicationClosing = false;
    Log::memory().clear();
  }
  ScopedProcessValues processValues;
  ScopedSettings settings;
};

}  // namespace

TEST_F(FactoryTest, EveryGetterCreatesOnceAndReturnsTheSameObject) {
  TQuivFactory factory;
  for (const Product& product : kProducts) {
    SCOPED_TRACE(product.name);
    const void* first = product.get(factory);
    // Fatal, because two null results would pass the comparison that follows.
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(product.get(factory), first);
  }
  // The process-wide factory, not the local one above, must stay the same between calls as well.
  EXPECT_EQ(GetFactory(), GetFactory());
  EXPECT_EQ(Log::memory().toText().count(QStringLiteral("GetAudioHandler: AudioHandler created")), 1);
}

TEST_F(FactoryTest, WindowsHaveNoParentAndAreDeletedOnceWithTheFactory) {
  // A QPointer turns null when its object is deleted, so it can be asked after the factory is
  // gone, where a plain pointer would dangle.
  QPointer<QWidget> splash;
  QPointer<QWidget> settingsForm;
  QPointer<QWidget> coverForm;
  {
    TQuivFactory factory;
    splash = factory.GetSplashScreen();
    settingsForm = factory.GetSettingsForm();
    coverForm = factory.GetCoverForm();
    for (const QWidget* window : {splash.data(), settingsForm.data(), coverForm.data()}) {
      // A parent would delete the window as well, giving it a second owner beside the factory.
      EXPECT_EQ(window->parent(), nullptr);
    }
  }
  EXPECT_TRUE(splash.isNull());
  EXPECT_TRUE(settingsForm.isNull());
  EXPECT_TRUE(coverForm.isNull());
}

TEST_F(FactoryTest, DeletesItsProductsInTheFixedOrder) {
  {
    // The block ends the factory, so its deletion lines are in the log before they are read.
    TQuivFactory factory;
    // Created in reverse, so the order of deletion cannot come from creation.
    for (auto it = std::rbegin(kProducts); it != std::rend(kProducts); ++it) it->get(factory);
  }
  // Comparing the whole list catches a product that is missing or deleted twice as well as a wrong
  // order. The settings dialog comes first among the getters but goes last, after the handlers and
  // windows. A new product needs its place here and an entry in kProducts.
  EXPECT_EQ(deletedInLogOrder(),
            (QStringList{"TVolumeForm",       "TMultibleEntriesForm", "THelp1Form",      "TKaraokeForm",
                         "TPasswordForm",     "TPasswordNeededForm",  "TRefreshForm",    "TRenameFileForm",
                         "TTagEditorForm",    "TUpdatesForm",         "TRipperForm",     "TCoverFinderForm",
                         "TDuplicatesForm",   "TLanguageForm",        "TAddRadioForm",   "TGlassForm",
                         "TCoverPlayingForm", "TSplashScreen",        "TRootNameForm",   "TTranslationForm",
                         "TCoverHandler",     "TAudioHandler",        "TCoverForm",      "TScreenSaverForm",
                         "TSpectrumForm",     "TPlaylistManagerForm", "TSongSearchForm", "TSettingsForm"}));
}

TEST_F(FactoryTest, ThePasswordWindowsGetOneMagnetEach) {
  TQuivFactory factory;
  // The casts give both pointers one type, which the braced list needs.
  for (const QWidget* window : {static_cast<QWidget*>(factory.GetPasswordForm()),
                                static_cast<QWidget*>(factory.GetPasswordNeededForm())}) {
    SCOPED_TRACE(window->objectName().toStdString());
    EXPECT_EQ(window->findChildren<TWindowMagnet*>().size(), 1);
  }
  // Asking again must hand back the same window without adding a second magnet to it.
  factory.GetPasswordForm();
  EXPECT_EQ(factory.GetPasswordForm()->findChildren<TWindowMagnet*>().size(), 1) << "made with the window";
}

// Borderless: without the magnet nothing could move them, yet they keep their position.
TEST_F(FactoryTest, TheBorderlessDialogsGetOneMagnetEach) {
  TQuivFactory factory;
  for (const QWidget* window :
       {static_cast<QWidget*>(factory.GetLanguageForm()), static_cast<QWidget*>(factory.GetAddRadioForm())}) {
    SCOPED_TRACE(window->objectName().toStdString());
    EXPECT_TRUE(window->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(window->findChildren<TWindowMagnet*>().size(), 1);
  }
}

TEST_F(FactoryTest, OnlyEngineAndSettingsDialogDeletesTheEngineFirst) {
  {
    // With two products made, two deletions are logged: slots that were not filled leave no line.
    TQuivFactory factory;
    factory.GetSettingsForm();
    factory.GetAudioHandler();
  }
  EXPECT_EQ(deletedInLogOrder(), (QStringList{"TAudioHandler", "TSettingsForm"}));
}

TEST_F(FactoryTest, MainFormBeforeTheWindowExistsIsLoggedAndEmpty) {
  // An earlier test may have left the process-wide factory behind. Without it, the next
  // GetFactory() starts with no main form.
  DeleteFactory();
  EXPECT_EQ(GetFactory()->GetMainForm(), nullptr);
  EXPECT_EQ(GetFactory()->GetMainWindow(), nullptr);
  EXPECT_TRUE(Log::memory().toText().contains(
      QStringLiteral("!!!!!!!!!!!!!   ERROR GetMainForm called before initialized !!!!!!!!!!!!!!!")));
  {
    // Constructing the form is enough to register it; nothing here hands it to the factory.
    TMainForm mainForm;
    EXPECT_EQ(GetFactory()->GetMainForm(), &mainForm);
    EXPECT_EQ(GetFactory()->GetMainWindow(), &mainForm);
    // Dialog placement in the core reaches the window through the factory.
    QWidget dialog;
    dialog.setObjectName(QStringLiteral("SomeDialog"));
    dialog.resize(100, 50);
    mainForm.resize(1000, 500);
    TPropertyStorage::RestoreFormPosition(&dialog, true);
    // The dialog is centred over the main window: (1000 - 100) / 2 = 450 across and (500 - 50) / 2
    // = 225 down.
    EXPECT_EQ(dialog.pos(), QPoint(450, 225));
  }
  // Leaves later tests no factory that still refers to the main form of this one.
  DeleteFactory();
}

TEST_F(FactoryTest, RemoteControllerListensOnAllLocalAddressesAndReopensOnTheNewPort) {
  // Port 0 lets the system pick a free port, so the test does not depend on a fixed one being
  // free. ServerPort() then tells which it was.
  TPropertyStorage::WriteInteger(QStringLiteral("Remote Controller"), QStringLiteral("Port"), 0);
  TQuivFactory factory;
  TRemoteControlled* first = factory.GetRemoteController();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(factory.GetRemoteController(), first);
  const quint16 port = first->ServerPort();

  QTcpSocket client;
  client.connectToHost(QHostAddress(QHostAddress::LocalHost), port);
  EXPECT_TRUE(client.waitForConnected(2000)) << "a client on 127.0.0.1 must reach the server";
  // Drops the connection at once, so the client is gone before the server is reset.
  client.abort();

  // The new server takes the old one's port: only possible when the old one closed first.
  TPropertyStorage::WriteInteger(QStringLiteral("Remote Controller"), QStringLiteral("Port"), port);
  factory.ResetRemoteController();
  TRemoteControlled* second = factory.GetRemoteController();
  ASSERT_NE(second, nullptr);
  // The getter builds a new server after the reset and reads the port setting again, now holding
  // the number the system picked before.
  EXPECT_EQ(second->ServerPort(), port);
}

TEST_F(FactoryTest, RemoteControllerThatCannotOpenIsLoggedAndTriedAgain) {
  // With the key missing the default port is asked for and stored; held here
  // (or by whoever else holds it), so the server cannot open.
  QTcpServer holder;
  holder.listen(QHostAddress::Any, 8111);
  TQuivFactory factory;
  EXPECT_EQ(factory.GetRemoteController(), nullptr);
  // The fallback of -1 would show up if the getter had not stored the default port.
  EXPECT_EQ(TPropertyStorage::ReadInteger(QStringLiteral("Remote Controller"), QStringLiteral("Port"), -1),
            8111);
  // A failure is not remembered: this second call tries to open the port again and logs again,
  // which makes the two lines counted below.
  EXPECT_EQ(factory.GetRemoteController(), nullptr);
  EXPECT_EQ(Log::memory().toText().count(QStringLiteral("GetRemoteController: RemoteControl NOT created! <")),
            2);
}

namespace {
// Connects nothing: holds its thread until the connection is given up.
class HeldConnector : public RadioConnector {
 public:
  // Keeps the radio thread inside Connect, looking at givenUp every 2 ms. The test thereby decides
  // when a thread may finish, and a join on a connection that has not been given up would not
  // return.
  void Connect(RadioConnection& connection) override {
    // Counted before the wait, so a test that sees the number rise knows the thread has got this
    // far.
    ++connects;
    while (!connection.givenUp.load()) QThread::msleep(2);
  }
  // Atomic because the radio threads write it while the test thread reads it.
  std::atomic<int> connects{0};
};
}  // namespace

TEST_F(FactoryTest, TheRadioRecordOwnsOneThreadAndJoinsItBeforeTheNextAndAtTheEnd) {
  // Declared outside the factory's block, since the threads use the connector until the factory
  // has joined them.
  HeldConnector connector;
  // Shared with the thread, so the test can still give the connection up after the thread object
  // has moved into the factory.
  auto first = std::make_shared<RadioConnection>();
  auto second = std::make_shared<RadioConnection>();
  {
    TQuivFactory factory;
    factory.StartRadioThread(std::make_unique<TRadioThread>(first, connector));
    // Waits until the thread is held in Connect. Only then is its running state certain.
    ASSERT_TRUE(QTest::qWaitFor([&] { return connector.connects.load() == 1; }, 5000));
    EXPECT_TRUE(factory.HasRadioThread());
    EXPECT_EQ(factory.GetRadioThread()->State(), TRadioThread::kRunning);
    EXPECT_EQ(factory.GetRadioThread()->objectName(), QStringLiteral("Radio Thread"));
    // Forgotten, it is no longer connecting for the player, but still owned.
    factory.ForgetRadioThread();
    EXPECT_FALSE(factory.HasRadioThread());
    // Forgetting clears the answer of HasRadioThread but keeps the object, which still has to be
    // joined.
    ASSERT_NE(factory.GetRadioThread(), nullptr);

    // The next start joins the one before (given up here) and records the new one.
    first->givenUp.store(true);
    // Blocks until the first thread has ended, which it can because its connection was given up
    // just before.
    factory.StartRadioThread(std::make_unique<TRadioThread>(second, connector));
    EXPECT_TRUE(factory.HasRadioThread());
    EXPECT_EQ(&factory.GetRadioThread()->Connection(), second.get());
    const QString log = Log::memory().toText();
    EXPECT_EQ(log.count(QStringLiteral("StartRadioThread: Creating thread")), 2);
    EXPECT_EQ(log.count(QStringLiteral("StartRadioThread: Created")), 2);
    // One thread is done, the joined one. The second is still held in Connect.
    EXPECT_EQ(log.count(QStringLiteral("TRadioThread Done")), 1);
    // Must come before the block ends, or the factory's destructor would wait for this thread
    // without end.
    second->givenUp.store(true);
  }
  // The factory joined the last one as it went.
  EXPECT_EQ(Log::memory().toText().count(QStringLiteral("TRadioThread Done")), 2);
  // One connection attempt for each thread. The second counts even if it was given up before its
  // thread reached Connect, because the count comes ahead of the check.
  EXPECT_EQ(connector.connects.load(), 2);
}

TEST_F(FactoryTest, StreamingThreadIsCreatedSuspendedOnce) {
  TQuivFactory factory;
  TSpotifyThread* thread = factory.GetSpotifyThread();
  ASSERT_NE(thread, nullptr);
  EXPECT_EQ(factory.GetSpotifyThread(), thread);
  // Getting the thread, even twice, does not start it. Starting is left to the caller.
  EXPECT_FALSE(thread->isRunning());
  EXPECT_EQ(Log::memory().toText().count(QStringLiteral("GetSpotifyThread: Creating thread")), 1);
  EXPECT_EQ(Log::memory().toText().count(QStringLiteral("GetSpotifyThread: Created")), 1);
}

// EXPECT_EXIT runs its block in a child process, so the exit with code 1 ends the child and not
// the test program. What the child logged in memory is lost to this process, so the checks read
// the log file it wrote before it ended.
TEST(FactoryDeathTest, AnEngineThatCannotBeBuiltEndsTheProgramWithAnErrorCode) {
  ScopedDataDir data;
  EXPECT_EXIT(
      {
        MessageBoxAnswerer answerer(QMessageBox::Ok);
        TQuivFactory::EndForFailedAudioHandler(QStringLiteral("No sound device"));
      },
      ::testing::ExitedWithCode(1), "");
  // The file shows that the log was saved on this way out too, with the cause, the message box and
  // its answer in it.
  const QString dump = QString::fromUtf8(readFileBytes(data.file(QStringLiteral("log.sil"))));
  EXPECT_TRUE(dump.contains(QStringLiteral("GetAudioHandler: AudioHandler NOT created! <No sound device>")));
  EXPECT_TRUE(dump.contains(QStringLiteral("ShowMessageDialog: Message=<No sound device>, title=<Error>")));
  EXPECT_TRUE(dump.contains(QStringLiteral("ShowMessageDialog: res=<1>")));
}

TEST_F(FactoryTest, TheSettingsDialogAsksANewLanguageThroughTheFactorysLanguageDialog) {
  // The restart command checked at the end carries no further arguments because this is empty.
  CommandLineArgs.clear();
  APPDIR = QStringLiteral("/opt/qorvane");
  QDir().mkpath(DATADIR + QStringLiteral("/languages"));
  // The new language is made from the texts of this file.
  writeFileBytes(DATADIR + QStringLiteral("/languages/english.ini"), "[Other]\r\nOK=OK\r\n");
  TQuivFactory factory;
  TSettingsForm* settingsForm = factory.GetSettingsForm();
  // Index 0, English, is the current choice. Index 1 is the entry that asks for a new language.
  settingsForm->SetLanguageItems({QStringLiteral("English"), QStringLiteral("Add language")}, 0);
  QComboBox* languages = settingsForm->findChild<QComboBox*>(QStringLiteral("languageComboBox"));
  ASSERT_NE(languages, nullptr);
  const TLanguageForm* asked = nullptr;
  // Queued beforehand because choosing the entry opens the dialog and does not return until it is
  // closed. The timer fires inside the dialog's own event loop, fills in the name and presses the
  // button.
  QTimer::singleShot(0, [&] {
    TLanguageForm* dialog = factory.GetLanguageForm();
    // Recorded only when the dialog is visible, so a dialog that merely exists does not pass for
    // the one that asked.
    asked = dialog->isVisible() ? dialog : nullptr;
    dialog->findChild<QLineEdit*>(QStringLiteral("languageEdit"))->setText(QStringLiteral("Esperanto"));
    dialog->findChild<QPushButton*>(QStringLiteral("AdvSmoothButton1"))->click();
  });
  languages->setCurrentIndex(1);
  // Changing the index from code does not emit activated, which QComboBox keeps for a choice by
  // the user, so it is emitted by hand.
  emit languages->activated(1);
  EXPECT_EQ(asked, factory.GetLanguageForm()) << "the one language dialog of the factory asked";
  EXPECT_NE(factory.GetLanguageForm()->findChild<TWindowMagnet*>(), nullptr) << "it snaps to the screen's edges";
  // A text not yet translated is marked by double angle brackets around the original: OK=OK
  // becomes OK=<<OK>>. The section ends with an empty line.
  EXPECT_EQ(readFileBytes(DATADIR + QStringLiteral("/languages/Esperanto.ini")),
            "[Other]\r\nOK=<<OK>>\r\n\r\n");
  // Built from APPDIR, the program's name and the word restart, so that the new language is met by
  // a fresh start.
  EXPECT_EQ(restartCmd, QStringLiteral("/opt/qorvane/TheQorvane restart"));
}
