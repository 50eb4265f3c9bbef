// The skin's buttons as rows of the option list, right after "Buttons".
#include <gtest/gtest.h>

#include <QWidget>
#include <memory>

#include "core/OptionCaptions.h"
#include "core/TOptionListModel.h"
#include "core/TPropertyStorage.h"
#include "platform/log/Log.h"
#include "settings/TSettingsForm.h"
#include "tests/settings/FakeOptionTargets.h"
#include "tests/settings/OptionSettingsFixture.h"

namespace {

// Stands in for a loaded skin with two buttons. A button's object name serves as the key of its
// row, and its tool tip as the text shown.
struct SkinButtonsFixture : OptionSettingsFixture {
  SkinButtonsFixture() {
    for (const auto& [name, hint] :
         {std::pair{"HelpFunction", "Show help"}, std::pair{"EjectFunction", "Eject"}}) {
      auto button = std::make_unique<QWidget>();
      button->setObjectName(QLatin1String(name));
      button->setToolTip(QLatin1String(hint));
      // The list holds bare pointers, so the buttons are kept alive in owned; the pointer has to
      // be taken before the move below empties the local one.
      targets.buttons << button.get();
      owned.push_back(std::move(button));
    }
    form.SetOptionTargets(&targets);
  }
  // The form belongs to the base class and outlives the targets and buttons declared here, so it
  // must let go of them before they are destroyed.
  ~SkinButtonsFixture() { form.SetOptionTargets(nullptr); }
  TOptionListModel& list() { return *form.propertyList(); }

  FakeOptionTargets targets;
  std::vector<std::unique_ptr<QWidget>> owned;
};

}  // namespace

TEST(SkinButtonRows, ButtonsAreInsertedAfterTheHeaderAndMappedBothWays) {
  SkinButtonsFixture fixture;
  const int header = TSettingsForm::FindProperty(OptionCaption::kHeaderButtons);
  const int menuHeader = TSettingsForm::FindProperty(OptionCaption::kHeaderMenuSettings);
  // The two headers are neighbours while no skin button is listed, so a row found between them
  // later must be a button's.
  ASSERT_EQ(menuHeader, header + 1);
  fixture.form.AddIconBarButtons(fixture.targets.buttons);

  EXPECT_EQ(fixture.list().rowText(header + 1), QStringLiteral("Show help"));
  EXPECT_EQ(fixture.list().rowText(header + 2), QStringLiteral("Eject"));
  EXPECT_FALSE(fixture.list().isRowHeader(header + 1));
  // Two rows went in above this header, so it moves down by two.
  EXPECT_EQ(TSettingsForm::FindProperty(OptionCaption::kHeaderMenuSettings), menuHeader + 2);
  EXPECT_EQ(TSettingsForm::FindProperty(QStringLiteral("EjectFunction")), header + 2);
  // One lookup goes from key to text and the next from text to key; both must know the new rows.
  EXPECT_EQ(fixture.list().propertyText(QStringLiteral("HelpFunction")), QStringLiteral("Show help"));
  EXPECT_EQ(fixture.list().propertyKey(QStringLiteral("Eject")), QStringLiteral("EjectFunction"));
  // A new button starts ticked, and so shown.
  EXPECT_TRUE(TSettingsForm::isPropertyOn(QStringLiteral("HelpFunction")));
  EXPECT_FALSE(fixture.targets.buttons[0]->isHidden());

  fixture.form.RemoveIconBarButtons(fixture.targets.buttons);
  EXPECT_EQ(TSettingsForm::FindProperty(OptionCaption::kHeaderMenuSettings), menuHeader);
  EXPECT_TRUE(fixture.list().propertyText(QStringLiteral("HelpFunction")).isEmpty());
  EXPECT_TRUE(fixture.list().propertyKey(QStringLiteral("Eject")).isEmpty());
  // Cleared so that the error below can come from the failed lookup alone.
  Log::memory().clear();
  EXPECT_EQ(TSettingsForm::FindProperty(QStringLiteral("EjectFunction")), -1);
  EXPECT_TRUE(Log::memory().toText().contains(QStringLiteral("ERROR: Property <EjectFunction> not found!")));
}

TEST(SkinButtonRows, UntickedButtonIsHiddenAndStaysHiddenAfterTheNextSkinLoad) {
  SkinButtonsFixture fixture;
  fixture.form.AddIconBarButtons(fixture.targets.buttons);
  // Takes effect at once, both on the widget and in the store, without a save.
  TSettingsForm::setProperty(QStringLiteral("EjectFunction"), false);
  QWidget* eject = fixture.targets.buttons[1];
  EXPECT_TRUE(eject->isHidden());
  EXPECT_FALSE(fixture.targets.buttons[0]->isHidden());
  EXPECT_EQ(TPropertyStorage::ReadString(QStringLiteral("Buttons"), QStringLiteral("EjectFunction_On"), {}),
            QStringLiteral("0"));

  fixture.form.RemoveIconBarButtons(fixture.targets.buttons);
  // A newly loaded skin brings its buttons visible. Showing this one between removing and adding
  // imitates that, so the stored "0" has to hide it again.
  eject->show();
  fixture.form.AddIconBarButtons(fixture.targets.buttons);
  EXPECT_TRUE(eject->isHidden());
  EXPECT_FALSE(TSettingsForm::isPropertyOn(QStringLiteral("EjectFunction")));
  // The buttons' rows are kept under [Buttons] only.
  fixture.form.SaveSettings();
  const QByteArray file = fixture.settings.closeAndRead();
  // A second hit would mean that the row was also saved among the ordinary options.
  EXPECT_EQ(file.count("EjectFunction_On"), 1);
  EXPECT_TRUE(file.contains("[Buttons]\r\nHelpFunction_On=1\r\nEjectFunction_On=0\r\n"));
}

TEST(SkinButtonRows, RemovingLeavesAnOptionThatShowsTheButtonsHint) {
  SkinButtonsFixture fixture;
  // The button now shows the same text as an existing option. Removing rows by their text could
  // take out that option instead, which its unchanged position and the row count below would
  // reveal.
  fixture.targets.buttons[1]->setToolTip(QStringLiteral("Show clock"));
  const int clock = TSettingsForm::FindProperty(OptionCaption::kShowClock);
  fixture.form.AddIconBarButtons(fixture.targets.buttons);
  fixture.form.RemoveIconBarButtons(fixture.targets.buttons);
  EXPECT_EQ(TSettingsForm::FindProperty(OptionCaption::kShowClock), clock);
  // This is the number of rows without any skin buttons, so adding or dropping an option changes
  // it.
  EXPECT_EQ(fixture.list().rowCount(), 84);
}
