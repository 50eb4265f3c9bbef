// Switching an access lock in the option list: on asks for a new password,
// off forgets it; a cancelled, empty or "0" password leaves the lock off.
#include <gtest/gtest.h>

#include <optional>

#include "core/OptionCaptions.h"
#include "settings/AccessPasswords.h"
#include "tests/settings/FakeWindowDialogRig.h"

namespace {

// The fallback "?" tells a missing entry from an empty one: a lock without a password is expected
// to read as "", so its entry must exist.
QString stored(AccessLock lock) {
  return TPropertyStorage::ReadString(QStringLiteral("TMainForm"), AccessPasswords::KeyOf(lock), QStringLiteral("?"));
}

// Each refused answer must put the option back to off and leave an empty password, while an
// accepted one keeps the option on and the text exactly as typed.
TEST(PasswordOption, ANewPasswordIsKeptOnlyWhenItGuardsSomething) {
  const struct {
    const char* name;
    // No value stands for a cancelled question, which is distinct from an empty answer even though
    // both end the same way.
    std::optional<QString> typed;
    bool lockOn;
    QString key;
  } cases[] = {
      {"cancelled", std::nullopt, false, ""},
      {"empty", QString(), false, ""},
      {"zero", QStringLiteral("0"), false, ""},
      {"pw", QStringLiteral("pw"), true, "pw"},
      {"long", QString(300, QChar(0xfc)) + QStringLiteral("=x"), true, QString(300, QChar(0xfc)) + QStringLiteral("=x")},
  };
  // Four locks with five answers give 20 runs, each with its own rig so that no password or option
  // state carries over.
  for (const AccessLock lock : {AccessLock::Settings, AccessLock::Shortcuts, AccessLock::Exit, AccessLock::Volume}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(c.name);
      SCOPED_TRACE(AccessPasswords::KeyOf(lock).toStdString());
      FakeWindowDialogRig rig({QStringLiteral("Retro.zip")}, false);
      rig.start();
      // The answer must be ready before the option is switched on, because the question is asked
      // during that call.
      rig.options.newPassword = c.typed;
      // Shown first so that the visibility check can tell a dialog that closed from one that was
      // never open.
      rig.form->show();
      TSettingsForm::setProperty(AccessPasswords::OptionOf(lock), true);
      // Exactly one question, also when the answer is refused: putting the option back to off must
      // not ask again.
      EXPECT_EQ(rig.options.calls.count("AskNewPassword"), 1);
      EXPECT_EQ(TSettingsForm::isPropertyOn(AccessPasswords::OptionOf(lock)), c.lockOn);
      // The long case has 302 characters and contains "=", which also separates key and value in
      // the settings file, so it must come back neither cut nor split.
      EXPECT_EQ(stored(lock), c.key);
      EXPECT_EQ(rig.form->isVisible(), !c.lockOn) << "a new password closes the dialog";
      EXPECT_FALSE(rig.log().contains(QStringLiteral("=x"))) << "the password is never logged";
    }
  }
}

// Uses one rig throughout, so the second password is set on a lock that has already been on and
// off again.
TEST(PasswordOption, SwitchingALockOffErasesItsPasswordAndOnAsksAgain) {
  FakeWindowDialogRig rig({QStringLiteral("Retro.zip")}, false);
  rig.start();
  rig.options.newPassword = QStringLiteral("first");
  TSettingsForm::setProperty(OptionCaption::kPasswordProtectExit, true);
  ASSERT_EQ(stored(AccessLock::Exit), "first");
  TSettingsForm::setProperty(OptionCaption::kPasswordProtectExit, false);
  // Erasing leaves an empty entry; a deleted one would read as "?".
  EXPECT_EQ(stored(AccessLock::Exit), "");
  rig.options.newPassword = QStringLiteral("second");
  TSettingsForm::setProperty(OptionCaption::kPasswordProtectExit, true);
  // Two questions for three switches: switching the lock off asks nothing, and switching it on
  // again must not reuse the earlier password.
  EXPECT_EQ(rig.options.calls.count("AskNewPassword"), 2);
  EXPECT_EQ(stored(AccessLock::Exit), "second");
}

}  // namespace
