// The coin keys through the real window: once the player is ready the key hook takes the coin keys
// before the lists see them, the toggle key switches the queue's caption, and the count kept from
// the last run is the queue's at the start.

#include <gtest/gtest.h>

#include <QEvent>
#include <QTest>

#include "controls/TGradientLabel.h"
#include "controls/TQuivSongControl.h"
#include "core/OptionCaptions.h"
#include "core/OptionFlags.h"
#include "core/TPropertyStorage.h"
#include "core/TQuivFactory.h"
#include "mainwindow/TGlassForm.h"
#include "mainwindow/TMainForm.h"
#include "platform/ini/IniDocument.h"
#include "platform/log/Log.h"
#include "playback/Player.h"
#include "playback/TMyQueue.h"
#include "tests/app/LibraryWindowFixture.h"

namespace {

// Counts the key presses that reach the widget it watches.
class PressCounter : public QObject {
 public:
  int presses = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::KeyPress) ++presses;
    return false;
  }
};

class CreditKeysWindow : public LibraryWindowFixture {
 protected:
  void SetUp() override {
    LibraryWindowFixture::SetUp();
    writeLibrary({QStringLiteral("Alive")});
  }

  static void chooseCreditMode(bool on) {
    TPropertyStorage::WriteBool(QStringLiteral("PropertyList"), OptionCaption::kEnableCreditMode + "_On", on);
  }

  QString keptOnDisk() const {
    IniDocument onDisk;
    EXPECT_TRUE(onDisk.load(settings.iniPath(), 1 << 20));
    return onDisk.readString(QStringLiteral("CreditMode"), QStringLiteral("LastCredit"),
                             QStringLiteral("(none)"));
  }
};

TEST_F(CreditKeysWindow, TheHookTakesTheCoinKeysBeforeTheSongList) {
  chooseCreditMode(true);
  TMainForm form;
  form.ShowMainWindow();
  startUp(form);
  EXPECT_TRUE(Log::memory().toText().contains(QStringLiteral("Enabling keyboard hook")));
  TQuivSongControl* songList = form.songControl();
  PressCounter counter;
  songList->installEventFilter(&counter);
  ASSERT_EQ(form.Player().Queue().Credit(), 0);

  QTest::keyClick(songList, Qt::Key_F2);
  EXPECT_EQ(form.Player().Queue().Credit(), 2);
  EXPECT_EQ(counter.presses, 0) << "a coin never reaches the list";
  EXPECT_EQ(keptOnDisk(), QStringLiteral("2"));
  TGlassForm* glass = GetFactory()->GetGlassForm();
  EXPECT_TRUE(glass->isVisible());
  EXPECT_EQ(glass->textLabel()->text(), QStringLiteral("Credit: 2"));
  EXPECT_EQ(glass->Timer1()->interval(), 1000);
  EXPECT_TRUE(glass->Timer1()->isActive()) << "it closes after a second";

  // The toggle key leaves credit mode, and the queue's caption with it.
  QTest::keyClick(songList, Qt::Key_F11);
  EXPECT_FALSE(OptionFlags::isPropertyOn(OptionCaption::kEnableCreditMode));
  EXPECT_FALSE(form.Player().Queue().CreditMode());
  EXPECT_EQ(form.queue()->CountText, QStringLiteral("Queue:"));
  EXPECT_EQ(counter.presses, 0);

  QTest::keyClick(songList, Qt::Key_F1);
  EXPECT_EQ(counter.presses, 1) << "without credit mode a coin key is the list's";
  EXPECT_EQ(form.Player().Queue().Credit(), 2);

  // Back in credit mode, then closing: no key is taken any more.
  QTest::keyClick(songList, Qt::Key_F11);
  ASSERT_TRUE(form.Player().Queue().CreditMode());
  form.CleanUp();
  QWidget elsewhere;
  QTest::keyClick(&elsewhere, Qt::Key_F2);
  EXPECT_EQ(form.Player().Queue().Credit(), 2);
}

TEST_F(CreditKeysWindow, AStartInCreditModeChargesTheFirstPick) {
  chooseCreditMode(true);
  TPropertyStorage::WriteInteger(QStringLiteral("CreditMode"), QStringLiteral("LastCredit"), 3);
  TMainForm form;
  form.ShowMainWindow();
  startUp(form);
  EXPECT_TRUE(form.Player().Queue().CreditMode());
  EXPECT_EQ(form.queue()->CountText, QStringLiteral("Credit:"));
  pickThroughTheLists(form, paths.first());
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        form.Player().Queue().AdmitNext();
        return form.Player().Queue().Credit() == 2;
      },
      kWaitMs));
  EXPECT_EQ(keptOnDisk(), QStringLiteral("2"));
  form.CleanUp();
}

TEST_F(CreditKeysWindow, TheCountKeptFromTheLastRunIsTheQueuesAtTheStart) {
  TPropertyStorage::WriteInteger(QStringLiteral("CreditMode"), QStringLiteral("LastCredit"), 3);
  TMainForm form;
  EXPECT_EQ(form.Player().Queue().Credit(), 3);
  startUp(form);
  EXPECT_EQ(form.Player().Queue().Credit(), 3);
  form.CleanUp();
  EXPECT_EQ(TPropertyStorage::ReadInteger(QStringLiteral("CreditMode"), QStringLiteral("LastCredit"), -1), 3);
}

}  // namespace
