/*
 * Checks how the main window and the settings dialog share state: one list of music roots, the
 * stored language, and the hooks through which the dialog reaches the window. Each test builds a
 * TMainForm and takes the dialog from GetFactory(), so the dialog can outlive the window. The
 * language passes between them through TPropertyStorage, while Hooks() is a pointer that turns
 * null once the window is gone.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDir>

#include "controls/TBalloonHint.h"
#include "controls/TQuivLibraryControl.h"
#include "core/TPropertyStorage.h"
#include "core/TQuivFactory.h"
#include "library/MainLibrary.h"
#include "mainwindow/THelp1Form.h"
#include "mainwindow/TMainForm.h"
#include "settings/SettingsFormHooks.h"
#include "settings/TSettingsForm.h"
#include "tests/app/MainWindowFixture.h"
#include "tests/support/TestEnvironment.h"

namespace {
class MainFormSettingsTest : public MainWindowFixture {};
}  // namespace

TEST_F(MainFormSettingsTest, WithoutRootsTheTickOpensTheRootsPageWithTheFirstRunBalloon) {
  TMainForm form;
  TSettingsForm* settings = GetFactory()->GetSettingsForm();
  // The library and the roots page work on one list of roots.
  EXPECT_EQ(&form.Library().Roots(), &settings->Roots());
  form.FormShow();
  // Calling the tick by hand avoids waiting for the timer's one-second interval.
  form.secondTimerTimer();
  ASSERT_TRUE(settings->isVisible());
  settings->FormActivate();
  TBalloonHint* balloon = form.HintBalloon();
  ASSERT_NE(balloon, nullptr);
  EXPECT_TRUE(balloon->IsShowing());
  EXPECT_EQ(balloon->Title(), QStringLiteral("Adding music roots"));
  EXPECT_EQ(balloon->Duration(), 60000);
  // The browser got its "All" sub-library for the roots to come.
  EXPECT_EQ(form.libraryControl()->Tree().GetLibraries().Strings(0), QStringLiteral("All"));
  settings->close();
}

TEST_F(MainFormSettingsTest, SavingKeepsTheLanguageTheMainWindowChose) {
  QDir().mkpath(settings.data.file(QStringLiteral("languages")));
  // Without a file for the stored language the window would select English.
  writeFileBytes(settings.data.file(QStringLiteral("languages/Deutsch.ini")), "[Other]\r\n");
  TPropertyStorage::WriteString(QStringLiteral("SettingsForm"), QStringLiteral("Language"),
                                QStringLiteral("Deutsch"));
  TMainForm form;
  // Changed after the window made its choice, so "Deutsch" can come back only if SaveSettings()
  // writes the language in use and not the stored text.
  TPropertyStorage::WriteString(QStringLiteral("SettingsForm"), QStringLiteral("Language"),
                                QStringLiteral("x"));
  GetFactory()->GetSettingsForm()->SaveSettings();
  EXPECT_EQ(TPropertyStorage::ReadString(QStringLiteral("SettingsForm"), QStringLiteral("Language"), {}),
            QStringLiteral("Deutsch"));
}

TEST_F(MainFormSettingsTest, TheDialogsHandOversAreTheWindowsAndGoWithIt) {
  TSettingsForm* settings = nullptr;
  {
    // The inner scope destroys the window while the factory keeps the dialog alive.
    TMainForm form;
    settings = GetFactory()->GetSettingsForm();
    ASSERT_NE(settings->Hooks(), nullptr);
    EXPECT_EQ(settings->Hooks()->Balloon(), form.HintBalloon());
  }
  // The dialog outlives the window: what would reach the window now ends without it.
  EXPECT_EQ(settings->Hooks(), nullptr);
  settings->ShowPage(1);
  settings->FormActivate();
  // Without hooks the help button does nothing visible, but the playlist button still has to close
  // the dialog.
  settings->findChild<QAbstractButton*>(QStringLiteral("SpeedButton1"))->click();
  EXPECT_FALSE(GetFactory()->GetHelpForm()->isVisible());
  settings->findChild<QAbstractButton*>(QStringLiteral("playlistManagerButton"))->click();
  EXPECT_FALSE(settings->isVisible());
}
