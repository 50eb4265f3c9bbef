// The four access locks: who passes, when the window asks, and that the
// stored password survives the settings file unchanged.
#include "settings/AccessPasswords.h"

#include <gtest/gtest.h>

#include <optional>

#include "core/OptionCaptions.h"
#include "core/TOptionListModel.h"
#include "core/TPropertyStorage.h"
#include "library/ImportState.h"
#include "settings/AccessPasswordPrompt.h"
#include "tests/settings/OptionSettingsFixture.h"

namespace {

// Answers the password question with a preset text and counts what it is asked. An empty optional
// in typed stands for a cancelled question, which is different from an empty text.
struct FakePrompt : AccessPasswordPrompt {
  std::optional<QString> AskPassword() override {
    ++asked;
    return typed;
  }
  // Adds the questions so far instead of 1, so the order counts too: one question followed by one
  // return gives 1, a return before the question adds 0, and a second return after it gives 2. A
  // test can therefore simply compare focusBacks with asked.
  void FocusBack() override { focusBacks += asked; }
  std::optional<QString> typed;
  int asked = 0;
  int focusBacks = 0;  // the number of questions asked before each focus came back, summed
};

constexpr AccessLock kLocks[] = {AccessLock::Settings, AccessLock::Shortcuts, AccessLock::Exit, AccessLock::Volume};

// The lock's tick alone, without asking for a new password as the option's effect does.
void tick(OptionSettingsFixture& fixture, AccessLock lock, bool on) {
  TOptionListModel& options = *fixture.form.propertyList();
  options.setRowChecked(options.FindProperty(AccessPasswords::OptionOf(lock)), on);
}

// Volume leaves the switch by break and is answered by the last line, so every path returns a
// value without a default label.
bool check(AccessPasswords& passwords, AccessLock lock) {
  switch (lock) {
    case AccessLock::Settings: return passwords.checkSettingsPassword();
    case AccessLock::Shortcuts: return passwords.checkShortcutPassword();
    case AccessLock::Exit: return passwords.checkExitPassword();
    case AccessLock::Volume: break;
  }
  return passwords.checkVolumePassword();
}

TEST(AccessPasswords, WhoPassesALockThatIsOn) {
  // 296 times u-umlaut plus four characters makes 300. The equals signs matter because the
  // settings file also puts one between a key and its value.
  const QString longPassword = QString(296, QChar(0xfc)) + QStringLiteral("=a=b");
  // An empty text and "0" both count as no password: the guest passes unasked, although the prompt
  // would have answered "x". "sECRET" passes for "Secret" because the comparison ignores case.
  const struct {
    const char* name;
    QString stored;
    std::optional<QString> typed;
    bool asked, allowed;
  } cases[] = {
      {"none stored", "", QStringLiteral("x"), false, true},
      {"zero stored", "0", QStringLiteral("x"), false, true},
      {"same", "Secret", QStringLiteral("Secret"), true, true},
      {"other case", "Secret", QStringLiteral("sECRET"), true, true},
      {"wrong", "Secret", QStringLiteral("wrong"), true, false},
      {"cancelled", "Secret", std::nullopt, true, false},
      {"long with = and umlauts", longPassword, longPassword, true, true},
  };
  for (const AccessLock lock : kLocks) {
    for (const auto& c : cases) {
      SCOPED_TRACE(c.name);
      // Built anew for each lock and case, so that no tick or password of the case before takes
      // part.
      OptionSettingsFixture fixture;
      ImportState state;
      state.SetImportState(ImportState::kApplicationReady);
      FakePrompt prompt;
      prompt.typed = c.typed;
      AccessPasswords passwords(state, prompt);
      tick(fixture, lock, true);
      TPropertyStorage::WriteString("TMainForm", AccessPasswords::KeyOf(lock), c.stored);
      // Cleared after the password is stored, so that the log searched below holds what the check
      // itself wrote.
      Log::memory().clear();
      EXPECT_EQ(check(passwords, lock), c.allowed);
      EXPECT_EQ(prompt.asked, c.asked ? 1 : 0);
      EXPECT_EQ(prompt.focusBacks, prompt.asked) << "the guest's control has the focus again after the question";
      const QString log = Log::memory().toText();
      // Only passwords longer than one character are looked for: every text contains the empty
      // one, and a lone "0" can turn up in a log line by chance.
      EXPECT_FALSE(c.stored.size() > 1 && log.contains(c.stored)) << "no password in the log";
    }
  }
}

TEST(AccessPasswords, EveryoneIsLetThroughBeforeTheLibraryIsReadyOrWithTheLockOff) {
  OptionSettingsFixture fixture;
  FakePrompt prompt;
  // A wrong answer, so a check that did ask would refuse the guest and fail here as well as in the
  // count at the end.
  prompt.typed = QStringLiteral("wrong");
  for (const AccessLock lock : kLocks) {
    TPropertyStorage::WriteString("TMainForm", AccessPasswords::KeyOf(lock), "Secret");
    for (const int value : {ImportState::kImporting, ImportState::kImportDone, ImportState::kRefreshAll}) {
      ImportState state;
      state.SetImportState(value);
      AccessPasswords passwords(state, prompt);
      tick(fixture, lock, true);
      EXPECT_TRUE(check(passwords, lock)) << value;
    }
    ImportState ready;
    ready.SetImportState(ImportState::kApplicationReady);
    AccessPasswords passwords(ready, prompt);
    // With the library ready, the missing tick is the only thing left that lets the guest through
    // past the stored "Secret".
    tick(fixture, lock, false);
    EXPECT_TRUE(check(passwords, lock));
  }
  // One prompt serves all four locks, so this covers sixteen checks: three early states and one
  // lock switched off for each.
  EXPECT_EQ(prompt.asked, 0);
}

TEST(AccessPasswords, AMissingKeyIsWrittenBackEmptyAndTheCheckIsLogged) {
  OptionSettingsFixture fixture;
  ImportState state;
  state.SetImportState(ImportState::kApplicationReady);
  // Nothing is typed, which counts as cancelled, so passing below means that no question was
  // asked.
  FakePrompt prompt;
  AccessPasswords passwords(state, prompt);
  tick(fixture, AccessLock::Exit, true);
  EXPECT_TRUE(passwords.checkExitPassword());
  EXPECT_EQ(fixture.settings.store().Document().value("TMainForm", "Exit Password"), QString());
  EXPECT_TRUE(Log::memory().toText().contains("checkExitPassword"));
}

TEST(AccessPasswords, ALongPasswordReadsBackByteIdenticalFromTheSettingsFile) {
  // Besides its length, the text carries the characters an ini file uses for itself: the equals
  // sign, the semicolon of a comment, the brackets of a section and quotes.
  const QString password = QString(290, QChar(0xfc)) + QStringLiteral("=;[x] \"q\"");
  ScopedSettings settings;
  TPropertyStorage::WriteString("TMainForm", "Exit Password", password);
  settings.closeAndRead();
  // A second storage parses the file again, so the comparison is with what reached the disk and
  // not with a value still held in memory.
  TPropertyStorage reloaded(settings.iniPath());
  EXPECT_EQ(reloaded.Document().value("TMainForm", "Exit Password"), password);
}

}  // namespace
