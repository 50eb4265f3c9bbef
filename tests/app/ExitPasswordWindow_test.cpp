// The access locks on the real main window: closing it asks for the password
// in the "Password required!" window once the player is ready, and a wrong or
// cancelled answer keeps the player running with nothing written; the
// settings, shortcut and volume commands ask theirs the same way.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <optional>

#include "core/OptionCaptions.h"
#include "core/TOptionListModel.h"
#include "core/TQuivFactory.h"
#include "settings/AccessPasswords.h"
#include "mainwindow/THelp1Form.h"
#include "playback/TVolumeForm.h"
#include "settings/TPasswordNeededForm.h"
#include "settings/TSettingsForm.h"
#include "tests/app/LibraryWindowFixture.h"

namespace {

class ExitPasswordWindow : public LibraryWindowFixture {
 protected:
  void SetUp() override {
    LibraryWindowFixture::SetUp();
    writeLibrary({QStringLiteral("One")});
  }
  // The guest at the password window: types and presses Enter, or presses Esc.
  void answer(const std::optional<QString>& typed) {
    asked = false;
    QTimer::singleShot(0, [this, typed] {
      TPasswordNeededForm* window = GetFactory()->GetPasswordNeededForm();
      if (!window->isVisible()) return;
      asked = true;
      auto* edit = window->findChild<QLineEdit*>(QStringLiteral("passwordEdit"));
      if (typed) {
        // Typed as the touch keyboard types: text straight into the edit (umlauts included).
        edit->insert(*typed);
        QTest::keyClick(edit, Qt::Key_Return);
      } else {
        QTest::keyClick(edit, Qt::Key_Escape);
      }
    });
  }
  static void lock(AccessLock which, const QString& password) {
    TOptionListModel& options = *GetFactory()->GetSettingsForm()->propertyList();
    options.setRowChecked(options.FindProperty(AccessPasswords::OptionOf(which)), true);
    TPropertyStorage::WriteString(QStringLiteral("TMainForm"), AccessPasswords::KeyOf(which), password);
  }
  static void lockExit(const QString& password) { lock(AccessLock::Exit, password); }
  static bool cleanedUp() { return Log::memory().toText().contains(QStringLiteral("CleanUp called")); }
  // Runs the change-volume command; whether its modal dialog came up (it is closed again at once).
  static bool volumeDialogOpens(TMainForm& form) {
    bool shown = false;
    QTimer watch;
    watch.setInterval(10);
    QObject::connect(&watch, &QTimer::timeout, [&] {
      TVolumeForm* dialog = GetFactory()->GetVolumeForm();
      if (!dialog->isVisible()) return;
      shown = true;
      dialog->close();
    });
    watch.start();
    form.volumeButton1Click();
    return shown;
  }

  bool asked = false;
};

TEST_F(ExitPasswordWindow, ClosingAsksOnlyForAStoredPasswordAndClosesOnlyForTheRightOne) {
  const QString longPassword = QString(296, QChar(0xfc)) + QStringLiteral("=a=b");
  const struct {
    const char* name;
    QString stored;
    std::optional<QString> typed;
    bool ready, asks, closes;
  } cases[] = {
      {"none", "", QStringLiteral("x"), true, false, true},
      {"zero", "0", QStringLiteral("x"), true, false, true},
      {"other case", "Secret", QStringLiteral("sECRET"), true, true, true},
      {"wrong", "Secret", QStringLiteral("wrong"), true, true, false},
      {"cancelled", "Secret", std::nullopt, true, true, false},
      {"during a library rebuild", "Secret", QStringLiteral("wrong"), false, false, true},
      {"long", longPassword, longPassword, true, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    {
      TMainForm form;
      startUp(form);
      lockExit(c.stored);
      if (!c.ready) form.Library().State().SetImportState(ImportState::kImporting);
      Log::memory().clear();
      answer(c.typed);
      form.close();
      QCoreApplication::processEvents();
      EXPECT_EQ(asked, c.asks);
      EXPECT_EQ(cleanedUp(), c.closes) << "a refused exit writes nothing";
      EXPECT_EQ(TPropertyStorage::ReadString(QStringLiteral("TMainForm"), QStringLiteral("Exit Password"), "?"),
                c.stored);
      if (!c.closes) {
        // The operator ends it with the right password.
        answer(c.stored);
        form.close();
        EXPECT_TRUE(cleanedUp());
      }
    }
    DeleteFactory();
    ApplicationClosing = false;
  }
}

TEST_F(ExitPasswordWindow, TheSettingsShortcutAndVolumeCommandsAskTheirOwnLock) {
  TMainForm form;
  startUp(form);
  for (const AccessLock which : {AccessLock::Settings, AccessLock::Shortcuts, AccessLock::Volume})
    lock(which, QStringLiteral("Secret"));

  // Refused, each command does nothing (a granted settings dialog would wait modally here).
  Log::memory().clear();
  answer(QStringLiteral("wrong"));
  form.settingsButtonClick();
  EXPECT_TRUE(asked);
  EXPECT_FALSE(GetFactory()->GetSettingsForm()->isVisible());
  answer(std::nullopt);
  form.helpButtonClick();
  EXPECT_TRUE(asked);
  EXPECT_FALSE(GetFactory()->GetHelpForm()->isVisible());
  answer(QStringLiteral("wrong"));
  EXPECT_FALSE(volumeDialogOpens(form));
  EXPECT_TRUE(asked);

  // The right passwords let the shortcut and volume commands run.
  answer(QStringLiteral("secret"));
  form.helpButtonClick();
  EXPECT_TRUE(GetFactory()->GetHelpForm()->isVisible());
  answer(QStringLiteral("SECRET"));
  EXPECT_TRUE(volumeDialogOpens(form));
  GetFactory()->GetHelpForm()->close();
  form.CleanUp();
}

}  // namespace
