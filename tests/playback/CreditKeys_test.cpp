// The coin keys on a real master queue and a real settings store: each key of credit mode, the
// amounts the settings give them (bad ones too), the toggle in either mode, and the count kept in
// the settings file on disk at every change, never while a settings reset is pending.

#include "playback/CreditKeys.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <climits>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "core/OptionCaptions.h"
#include "core/OptionFlags.h"
#include "core/ProcessValues.h"
#include "core/TOptionListModel.h"
#include "core/TPropertyStorage.h"
#include "platform/ini/IniDocument.h"
#include "platform/log/Log.h"
#include "tests/playback/FakePlayerTicks.h"
#include "tests/playback/FakePlayerWindow.h"
#include "tests/playback/QueueFixture.h"
#include "tests/support/TestEnvironment.h"

namespace {

// Section of the settings file that holds the kept count as well as each key's shortcut and
// amount.
const QString kCreditMode = QStringLiteral("CreditMode");
// What a count never written to disk reads as.
const QString kNotOnDisk = QStringLiteral("(none)");

// Each test stores its settings first, then builds the CreditKeys on the rig's queue, then presses
// keys or admits songs. The result is checked in two places: the count in the queue, and the count
// in the settings file, which is read back from disk.
class CreditKeysTest : public ::testing::Test, public queuetest::QueueRig {
 protected:
  void SetUp() override {
    Log::memory().clear();
    options.TranslateRows([](const QString& text) { return text; });
    settings = std::make_unique<ScopedSettings>();
  }

  void TearDown() override {
    // The keys go while the queue they observe and the settings they write to still exist.
    credits.reset();
    settings.reset();
  }

  // A new settings file and queue, for the next case of a table.
  void startAfresh() {
    // The old keys are registered with the old queue, so they must go before makeQueue() replaces
    // it.
    credits.reset();
    // Ends the old scope first: the assignment alone would build the new settings while the old
    // ones were still alive, and destroy the old ones last.
    settings.reset();
    settings = std::make_unique<ScopedSettings>();
    makeQueue();
    // Cleared after the set-up, so that logged() finds only what the case itself causes.
    Log::memory().clear();
    screen.creditMessages.clear();
    ticks.idleResets = 0;
  }

  // The coin keys as the player makes them: they take over the count the settings keep.
  void makeCreditKeys(std::optional<int> kept = std::nullopt) {
    // This changes the settings in memory only. A case in which the count then stays the same
    // therefore still finds kNotOnDisk in the file. Without a value, whatever the test stored
    // itself is left in place.
    if (kept) TPropertyStorage::WriteInteger(kCreditMode, QStringLiteral("LastCredit"), *kept);
    credits = std::make_unique<CreditKeys>(*queue, screen, ticks);
  }

  // This is the option that the coin keys follow. The queue has a switch of its own,
  // SetCreditMode, which tests that charge for picks set separately.
  static void setCreditMode(bool on) { OptionFlags::setProperty(OptionCaption::kEnableCreditMode, on); }
  static bool creditMode() { return OptionFlags::isPropertyOn(OptionCaption::kEnableCreditMode); }

  // "LastCredit" as the settings file on disk holds it.
  QString keptOnDisk() const {
    // A separate document loaded from the file, so a value that is only in the settings' memory
    // can't pass for a saved one.
    IniDocument onDisk;
    EXPECT_TRUE(onDisk.load(settings->iniPath(), 1 << 20));
    return onDisk.readString(kCreditMode, QStringLiteral("LastCredit"), kNotOnDisk);
  }

  static bool logged(const QString& text) { return Log::memory().toText().contains(text); }

  // A pick admitted from the ready list, charged unless creditFree.
  bool admit(const TSongPtr& song, bool creditFree) {
    // The song lock is held around the add, and the answer is kept in a local so that the lock is
    // released before returning.
    queue->LockSongs();
    const bool admitted = queue->AddSongToQueue(song, false, creditFree);
    queue->UnlockSongs();
    return admitted;
  }

  ScopedProcessValues processValues;
  std::unique_ptr<ScopedSettings> settings;
  TOptionListModel options{{OptionCaption::kEnableCreditMode}};
  FakePlayerWindow screen;
  FakePlayerTicks ticks;
  std::unique_ptr<CreditKeys> credits;
};

// One press of a key and everything it may change. The creditSettings values are strings, so a row
// can store an amount that is no number. passOn is true when the key is left for others to handle.
struct KeyCase {
  const char* name;
  bool modeOn;
  int credit;  // kept from the last run
  std::vector<std::pair<const char*, const char*>> creditSettings;
  const char* text;
  int creditAfter;
  bool passOn;
  bool modeAfter;
  const char* message;  // on the overlay for a second; nullptr: none
  const char* onDisk;   // "LastCredit" in the file; nullptr: not written
  const char* logText;  // nullptr: nothing particular
};

TEST_F(CreditKeysTest, EachKeyActsAsItsSettingsSay) {
  // By default F1 adds 1 and F2 adds 2, so 4 kept credits and F1 make 5. At INT_MAX, F2 can't add
  // its 2: the count stays at 2147483647 and is still shown, but nothing is written because
  // nothing changed. A refused negative amount shows no message, yet the key is still consumed.
  // The emptied reset key is pressed as an empty text, which must not match the empty setting, or
  // the 5 credits would be lost.
  const KeyCase cases[] = {
      {"a coin of the second key", true, 0, {}, "F2", 2, false, true, "Credit: 2", "2", nullptr},
      {"the third key's amount is the settings'", true, 0, {{"Credit3Credit", "5"}}, "F3", 5, false, true,
       "Credit: 5", "5", nullptr},
      {"coins add to what is left", true, 4, {}, "F1", 5, false, true, "Credit: 5", "5", nullptr},
      {"without credit mode a coin key is an ordinary key", false, 0, {}, "F1", 0, true, false, nullptr,
       nullptr, nullptr},
      {"the toggle switches credit mode on", false, 5, {}, "F11", 5, false, true, nullptr, nullptr, nullptr},
      {"the toggle switches credit mode off", true, 5, {}, "F11", 5, false, false, nullptr, nullptr, nullptr},
      {"the reset key takes every credit", true, 5, {}, "F12", 0, false, true, nullptr, "0", nullptr},
      {"a key with a modifier is another key", true, 0, {}, "Ctrl+F1", 0, true, true, nullptr, nullptr,
       nullptr},
      {"a key set in the settings replaces the default", true, 0, {{"Credit2ShortCut", "Ctrl+F5"}}, "Ctrl+F5",
       2, false, true, "Credit: 2", "2", nullptr},
      {"an emptied key setting is no key", true, 5, {{"CreditResetShortCut", ""}}, "", 5, true, true, nullptr,
       nullptr, nullptr},
      {"an amount that is no number is the default", true, 0, {{"Credit1Credit", "x"}}, "F1", 1, false, true,
       "Credit: 1", "1", "is no number"},
      {"a negative amount is refused", true, 3, {{"Credit1Credit", "-3"}}, "F1", 3, false, true, nullptr,
       nullptr, "is negative"},
      {"the largest count never overflows", true, INT_MAX, {}, "F2", INT_MAX, false, true,
       "Credit: 2147483647", nullptr, "past the largest count"},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.name);
    startAfresh();
    setCreditMode(c.modeOn);
    for (const auto& [key, value] : c.creditSettings)
      TPropertyStorage::WriteString(kCreditMode, QString::fromLatin1(key), QString::fromLatin1(value));
    makeCreditKeys(c.credit);
    // The starting count must have reached the queue, or the count after the press would prove
    // nothing.
    ASSERT_EQ(queue->Credit(), c.credit);

    bool passOn = false;
    credits->KeyDown(QString::fromLatin1(c.text), passOn);

    EXPECT_EQ(queue->Credit(), c.creditAfter);
    EXPECT_EQ(passOn, c.passOn);
    EXPECT_EQ(creditMode(), c.modeAfter);
    EXPECT_EQ(ticks.idleResets, 1) << "any key is the guests' activity";
    if (c.message) {
      // An assertion, since first() must not be called on an empty list.
      ASSERT_EQ(screen.creditMessages.size(), 1);
      EXPECT_EQ(screen.creditMessages.first().text, QString::fromLatin1(c.message));
      EXPECT_EQ(screen.creditMessages.first().seconds, 1);
    } else {
      EXPECT_TRUE(screen.creditMessages.isEmpty());
    }
    EXPECT_EQ(keptOnDisk(), c.onDisk ? QString::fromLatin1(c.onDisk) : kNotOnDisk);
    // The mode before the press decides whether the key is logged: the toggle that switches the
    // mode on leaves no line, the one that switches it off does.
    EXPECT_EQ(logged(QStringLiteral("KeyboardHook: KeyDown=<%1>").arg(QString::fromLatin1(c.text))), c.modeOn);
    if (c.logText) {
      EXPECT_TRUE(logged(QString::fromLatin1(c.logText)));
    }
  }
}

TEST_F(CreditKeysTest, EveryPressReadsTheKeysAndAmountsAgain) {
  setCreditMode(true);
  makeCreditKeys();
  // Starts as true, so the false expected after F9 must come from KeyDown itself.
  bool passOn = true;
  credits->KeyDown(QStringLiteral("F1"), passOn);
  ASSERT_EQ(queue->Credit(), 1);
  // The operator changes the settings while the player runs.
  TPropertyStorage::WriteString(kCreditMode, QStringLiteral("Credit1ShortCut"), QStringLiteral("F9"));
  // The same CreditKeys object stays in use, so keys or amounts remembered from its construction
  // would fail here. F1 is now passed on and leaves the count at 1, while F9 adds 10 to make 11.
  TPropertyStorage::WriteInteger(kCreditMode, QStringLiteral("Credit1Credit"), 10);
  credits->KeyDown(QStringLiteral("F1"), passOn);
  EXPECT_TRUE(passOn);
  EXPECT_EQ(queue->Credit(), 1);
  credits->KeyDown(QStringLiteral("F9"), passOn);
  EXPECT_FALSE(passOn);
  EXPECT_EQ(queue->Credit(), 11);
  EXPECT_EQ(keptOnDisk(), QStringLiteral("11"));
}

TEST_F(CreditKeysTest, TheKeptCountGoesToTheQueueAtTheStartWithoutAWrite) {
  struct Case {
    const char* stored;  // nullptr: none
    int credit;
  };
  // A negative count and one that is no number both start the queue at 0.
  const Case cases[] = {{"3", 3}, {nullptr, 0}, {"-4", 0}, {"x", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored ? c.stored : "none");
    startAfresh();
    if (c.stored)
      TPropertyStorage::WriteString(kCreditMode, QStringLiteral("LastCredit"), QString::fromLatin1(c.stored));
    makeCreditKeys();
    EXPECT_EQ(queue->Credit(), c.credit);
    // The stored value was only in memory, so even the section is absent from the file unless the
    // start saved something.
    IniDocument onDisk;
    ASSERT_TRUE(onDisk.load(settings->iniPath(), 1 << 20));
    EXPECT_FALSE(onDisk.hasSection(kCreditMode)) << "a start that changes nothing writes nothing";
  }
}

TEST_F(CreditKeysTest, ThePaidPicksChargeIsOnDiskAtOnce) {
  struct Case {
    const char* name;
    int credit;
    bool creditFree;
    bool chosenByPlayer;
    bool admitted;
    int creditAfter;
    const char* onDisk;  // nullptr: not written
  };
  // A charged pick costs one credit, so 3 becomes 2. A free pick and the player's own choice leave
  // the count alone, and so does a refused pick, so none of these reaches the disk.
  const Case cases[] = {
      {"a paid pick", 3, false, false, true, 2, "2"},
      {"a free pick", 3, true, false, true, 3, nullptr},
      {"the player's own choice", 3, false, true, true, 3, nullptr},
      {"a pick without credit is refused", 0, false, false, false, 0, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    startAfresh();
    queue->SetCreditMode(true);
    makeCreditKeys(c.credit);
    TSongPtr song = queuetest::makeSong(QStringLiteral("Alive"));
    // Marks the song as picked by the player, which exempts it from the charge even though
    // creditFree is false.
    song->SetRandomSong(c.chosenByPlayer);
    EXPECT_EQ(admit(song, c.creditFree), c.admitted);
    EXPECT_EQ(queue->Credit(), c.creditAfter);
    EXPECT_EQ(keptOnDisk(), c.onDisk ? QString::fromLatin1(c.onDisk) : kNotOnDisk);
  }
}

TEST_F(CreditKeysTest, APendingSettingsResetWritesNothing) {
  setCreditMode(true);
  makeCreditKeys(3);
  queue->SetCreditMode(true);
  // Set only after the keys have taken over the 3 credits. From here the queue's count still
  // moves, 3 + 2 = 5, then 4 after the paid pick and 0 after the reset key, but none of these
  // values is stored.
  restartCmd = kResetSettings;
  bool passOn = true;
  credits->KeyDown(QStringLiteral("F2"), passOn);
  EXPECT_EQ(queue->Credit(), 5);
  ASSERT_TRUE(admit(queuetest::makeSong(QStringLiteral("Alive")), false));
  EXPECT_EQ(queue->Credit(), 4);
  credits->KeyDown(QStringLiteral("F12"), passOn);
  EXPECT_EQ(queue->Credit(), 0);
  EXPECT_EQ(keptOnDisk(), kNotOnDisk);
  // Reads the settings in memory, where the 3 written by makeCreditKeys must still stand.
  EXPECT_EQ(TPropertyStorage::ReadString(kCreditMode, QStringLiteral("LastCredit"), kNotOnDisk),
            QStringLiteral("3"))
      << "the settings in memory are left as they were too";
}

struct SystemWideCase {
  const char* name;
  bool modeOn;
  std::vector<std::pair<const char*, const char*>> keySettings;
  QStringList keys;
};

// What is taken from every window is what acts in the mode: the toggle key always, the coin keys
// and the reset key in credit mode, as the settings name them; a key set to nothing is none.
TEST_F(CreditKeysTest, TheKeysTakenFromEveryWindowAreThoseThatActInTheMode) {
  // The lists are compared in order: the toggle key, the three coin keys, then the reset key. A
  // key set to nothing is left out without a gap, so with the mode off and no toggle key the list
  // is empty.
  const SystemWideCase cases[] = {
      {"off", false, {}, {"F11"}},
      {"on", true, {}, {"F11", "F1", "F2", "F3", "F12"}},
      {"set keys",
       true,
       {{"Credit1ShortCut", "Ctrl+Alt+P"},
        {"CreditResetShortCut", "Shift+R"},
        {"CreditToggleModeShortCut", "F9"}},
       {"F9", "Ctrl+Alt+P", "F2", "F3", "Shift+R"}},
      {"keys set to nothing",
       true,
       {{"Credit2ShortCut", ""}, {"CreditToggleModeShortCut", ""}},
       {"F1", "F3", "F12"}},
      {"no toggle key, off", false, {{"CreditToggleModeShortCut", ""}}, {}},
  };
  for (const SystemWideCase& c : cases) {
    SCOPED_TRACE(c.name);
    startAfresh();
    for (const auto& [key, value] : c.keySettings)
      TPropertyStorage::WriteString(kCreditMode, QString::fromLatin1(key), QString::fromLatin1(value));
    setCreditMode(c.modeOn);
    makeCreditKeys();
    EXPECT_EQ(credits->SystemWideKeys(), c.keys);
  }
}

TEST_F(CreditKeysTest, GoneCreditKeysHearNoMore) {
  makeCreditKeys();
  credits.reset();
  // The keys must take themselves off the queue when destroyed, or the change of count below would
  // be reported to an object that is gone.
  EXPECT_EQ(queue->GetCreditObserver(), nullptr);
  queue->SetCredit(7);
  EXPECT_EQ(keptOnDisk(), kNotOnDisk);
}

}  // namespace
