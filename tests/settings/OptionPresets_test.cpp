// The three fixed option sets of the "More Options" page: every option they
// name ends as the set says whatever it was before, each effect runs at once,
// the cover options follow the library layout, and what else each set does.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QComboBox>

#include "core/OptionCaptions.h"
#include "core/TOptionListModel.h"
#include "settings/OptionPresets.h"
#include "tests/settings/FakeWindowDialogRig.h"

using namespace OptionCaption;

namespace {

// Adds button clicks and value lookups by object name to the shared rig, whose options member
// records in calls, in order, what the dialog asks of the main window.
struct PresetRig : FakeWindowDialogRig {
  PresetRig() : FakeWindowDialogRig({QStringLiteral("The Qorvane.zip")}, false) {}
  // click() runs the connected slots before it returns, so the effects can be checked right after
  // it. The name must belong to a button of the form, since the result of the search is used
  // directly.
  void click(const char* button) {
    form->findChild<QPushButton*>(QString::fromLatin1(button))->click();
  }
  int spinner(const char* name) const { return form->findChild<QSpinBox*>(QString::fromLatin1(name))->value(); }
  int slider(const char* name) const { return form->findChild<QSlider*>(QString::fromLatin1(name))->value(); }
  // Every option a set names starts at the opposite of its value there.
  static void invert(const OptionPresets::Settings& settings) {
    // Without this a set that did nothing could still pass. The changes may themselves cause
    // recorded calls, so tests clear the calls before pressing a button.
    for (const auto& [caption, on] : settings) TSettingsForm::setProperty(caption, !on);
  }
  static void expectApplied(const OptionPresets::Settings& settings) {
    for (const auto& [caption, on] : settings) EXPECT_EQ(TSettingsForm::isPropertyOn(caption), on) << caption.toStdString();
  }
};

TEST(OptionPresets, TheCoverRuleIsOffOnlyInTheCoverArtLayouts) {
  // Covers are off for layouts 7, 8 and 9 only. The loop also takes in -1 and 10, so values on
  // both sides of that range must give true.
  for (int layout = -1; layout <= 10; ++layout)
    EXPECT_EQ(OptionPresets::CoverRule(layout), layout < 7 || layout > 9) << layout;
}

// Layout 7 is one of those where the cover rule is off, so the party set has to switch covers off
// here.
TEST(OptionPresets, PartyInACoverArtLayoutHidesCoversParksTheirWindowsShowsTheBalloonAndCloses) {
  PresetRig rig;
  rig.start();
  rig.form->StartImportOfLibrary(7);
  const OptionPresets::Settings party = OptionPresets::Party(7);
  PresetRig::invert(party);
  // The second round starts with the set already applied, yet expects the same calls. The effects
  // must therefore run even for options that do not change.
  for (const bool minimize : {true, false}) {
    SCOPED_TRACE(minimize);
    TSettingsForm::setProperty(kShowMinimizeIcon, minimize);
    // The button closes the dialog, so it has to be shown again for each round or the visibility
    // check at the end would prove nothing.
    rig.form->show();
    rig.options.calls.clear();
    rig.click("partyButton");

    PresetRig::expectApplied(party);
    EXPECT_FALSE(TSettingsForm::isPropertyOn(kShowExitIcon));
    EXPECT_FALSE(TSettingsForm::isPropertyOn(kShowCoverImages));
    EXPECT_EQ(TSettingsForm::isPropertyOn(kShowMinimizeIcon), minimize) << "the party leaves minimise alone";
    // The spinner is what the user sees and QueueSize() is what the form reports; both must follow
    // the set.
    EXPECT_EQ(rig.spinner("queueSize"), 5);
    EXPECT_EQ(rig.form->QueueSize(), 5);
    // Each option's effect ran at once, in the set's order.
    ASSERT_GE(rig.options.calls.size(), 3);
    EXPECT_EQ(rig.options.calls.mid(0, 3),
              (QStringList{"Bar main on", "Bar exit off", "Entries main 0 off"}));
    EXPECT_TRUE(rig.options.calls.contains("ParkCoverWindows"));
    EXPECT_TRUE(rig.options.calls.contains("Balloon Party mode partyButton 20000"));
    EXPECT_TRUE(rig.options.balloonText.startsWith("The menus are now hidden on the main screen!"));
    // The list must end on its first row, not on the row of the last option the set changed.
    EXPECT_EQ(rig.form->propertyList()->selectedRow(), 0);
    EXPECT_FALSE(rig.form->isVisible());
  }
}

// Layout 1 is below 7, so the cover rule is on and both sets must switch covers on, without
// parking any cover window.
TEST(OptionPresets, PartyAndAdminInAListLayoutKeepTheCoversOn) {
  PresetRig rig;
  rig.start();
  rig.form->StartImportOfLibrary(1);
  for (const char* button : {"partyButton", "adminButton"}) {
    SCOPED_TRACE(button);
    // Reset for each button; otherwise the admin round would pass on what the party round left
    // behind.
    TSettingsForm::setProperty(kShowCoverImages, false);
    TSettingsForm::setProperty(kHideMainCoverWhenNotTouched, false);
    rig.options.calls.clear();
    rig.click(button);
    EXPECT_TRUE(TSettingsForm::isPropertyOn(kShowCoverImages));
    EXPECT_TRUE(TSettingsForm::isPropertyOn(kHideMainCoverWhenNotTouched));
    EXPECT_FALSE(rig.options.calls.contains("ParkCoverWindows"));
  }
}

TEST(OptionPresets, AdminShowsEverythingLiftsTheQueueLimitAndShowsNoBalloon) {
  PresetRig rig;
  rig.start();
  rig.form->StartImportOfLibrary(8);
  const OptionPresets::Settings admin = OptionPresets::Admin(8);
  PresetRig::invert(admin);
  // The admin set does not name these three, so they are switched off by hand and must still be
  // off after the click.
  for (const QString& untouched : {kShowMinimizeIcon, kShowSleepTimerIcon, kShowShutdownWindowsIcon})
    TSettingsForm::setProperty(untouched, false);
  rig.form->show();
  rig.options.calls.clear();
  rig.click("adminButton");

  PresetRig::expectApplied(admin);
  for (const QString& untouched : {kShowMinimizeIcon, kShowSleepTimerIcon, kShowShutdownWindowsIcon})
    EXPECT_FALSE(TSettingsForm::isPropertyOn(untouched)) << untouched.toStdString();
  EXPECT_EQ(rig.form->QueueSize(), 0) << "0: no limit";
  EXPECT_TRUE(rig.options.calls.contains("ParkCoverWindows")) << "covers are off in layout 8";
  // The balloon call carries a title, a button name and a time, so only its start is compared.
  for (const QString& call : rig.options.calls) EXPECT_FALSE(call.startsWith("Balloon")) << call.toStdString();
  EXPECT_FALSE(rig.form->isVisible());
}

TEST(OptionPresets, TheFirstRunAppliesTheStandardSetWithoutAnyEffect) {
  PresetRig rig;
  // The set for layout 7 is expected although no layout is chosen here. It is inverted first, so
  // each value found later must come from the start.
  const OptionPresets::Settings standard = OptionPresets::Standard(7);
  PresetRig::invert(standard);
  // Has to be set before start(), which is where the first run is recognised and the standard set
  // applied.
  FirstRun = true;
  rig.start();

  PresetRig::expectApplied(standard);
  EXPECT_EQ(rig.form->QueueSize(), 5);
  EXPECT_EQ(rig.slider("trackBarFadeTime"), 4);
  EXPECT_EQ(rig.slider("trackBarOverlap"), -4);
  EXPECT_EQ(rig.form->findChild<QComboBox*>("sortComboBox")->currentIndex(), 0);
  EXPECT_EQ(rig.form->findChild<QComboBox*>("equalizerComboBox")->currentText(), "Soft Rock");
  // Before the first showing no effect acts on the window (no rebuild, no
  // restart); only the covers, off in this layout, have their windows parked.
  EXPECT_EQ(rig.options.calls, QStringList{"ParkCoverWindows"});
  EXPECT_TRUE(restartCmd.isEmpty());
}

// Both options are set before the start and must come through it unchanged.
TEST(OptionPresets, ALaterStartAppliesNoSet) {
  PresetRig rig;
  TSettingsForm::setProperty(kShowClock, false);
  TSettingsForm::setProperty(kShowSearchIcon, true);
  rig.start();
  EXPECT_FALSE(TSettingsForm::isPropertyOn(kShowClock));
  EXPECT_TRUE(TSettingsForm::isPropertyOn(kShowSearchIcon));
}

}  // namespace
