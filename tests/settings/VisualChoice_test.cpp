// The visualisation choice of the settings dialog: the list fills sorted with the stored choice,
// the switch and the list decide what the main window starts, and the "Change Visualization"
// command steps "Classic", each item, "Classic" again.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QPushButton>

#include "tests/settings/FakeWindowDialogRig.h"

namespace {

struct VisualRig : FakeWindowDialogRig {
  VisualRig() : FakeWindowDialogRig({}, true) {}
  QComboBox* list() const { return form->findChild<QComboBox*>(QStringLiteral("visualComboBox")); }
  QPushButton* mode() const { return form->findChild<QPushButton*>(QStringLiteral("visualSlider")); }
  void fill(int selected, bool fromList) {
    form->FillVisualisations({{QStringLiteral("Scope"), QStringLiteral("builtin:scope")},
                              {QStringLiteral("Bars"), QStringLiteral("builtin:bars")},
                              {QStringLiteral("Milk"), QStringLiteral("/app/milk.so")}},
                             selected, fromList);
    options.visualisations.clear();
  }
};

TEST(VisualChoice, TheListFillsSortedWithTheStoredChoiceAndAppliesNothingYet) {
  VisualRig rig;
  rig.fill(1, true);
  ASSERT_EQ(rig.list()->count(), 3);
  EXPECT_EQ(rig.list()->itemText(0), QStringLiteral("Bars"));
  EXPECT_EQ(rig.list()->itemText(2), QStringLiteral("Scope"));
  EXPECT_EQ(rig.list()->currentIndex(), 1);
  EXPECT_EQ(rig.form->SelectedVisualisation(), QStringLiteral("/app/milk.so"));
  EXPECT_FALSE(rig.mode()->isChecked());
  EXPECT_EQ(rig.mode()->text(), QStringLiteral("Choose from list"));
  EXPECT_TRUE(rig.options.visualisations.isEmpty());
  // A stored index beyond the list selects nothing.
  rig.fill(7, false);
  EXPECT_EQ(rig.list()->currentIndex(), -1);
  EXPECT_EQ(rig.mode()->text(), QStringLiteral("Classic"));
}

// What the closed list reads: the chosen entry, or the built-in display when none is chosen.
TEST(VisualChoice, TheClosedListShowsTheCurrentChoice) {
  struct Case {
    const char* name;
    int selected;
    bool fromList;
    const char* shown;
  };
  const Case cases[] = {
      {"nothing stored", -1, false, "Classic"},
      {"an index beyond the list", 7, false, "Classic"},
      {"Classic with item 2 kept", 2, false, "Scope"},
      {"item 0 from the list", 0, true, "Bars"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    VisualRig rig;
    rig.fill(c.selected, c.fromList);
    QComboBox* list = rig.list();
    const QString shown = list->currentIndex() < 0 ? list->placeholderText() : list->currentText();
    EXPECT_EQ(shown, QString::fromLatin1(c.shown));
    EXPECT_EQ(list->count(), 3) << "every renderer listed";
  }
}

TEST(VisualChoice, TheSwitchAndTheListDecideWhatTheMainWindowStarts) {
  struct Case {
    const char* name;
    int selected;
    bool fromList;
    int applied;
    bool classicAfter;
  };
  const Case cases[] = {
      {"no selection: Classic", -1, true, -1, true},
      {"Classic with item 2", 2, false, -1, true},
      {"Choose from list with item 2", 2, true, 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    VisualRig rig;
    rig.fill(c.selected, c.fromList);
    rig.form->visualComboBoxChange();
    EXPECT_EQ(rig.options.visualisations, QList<int>{c.applied});
    EXPECT_EQ(rig.mode()->isChecked(), c.classicAfter);
  }
  // A guest-facing change of either control applies it at once.
  VisualRig rig;
  rig.fill(0, false);
  rig.mode()->click();
  EXPECT_EQ(rig.options.visualisations, QList<int>{0});
  rig.list()->setCurrentIndex(2);
  EXPECT_EQ(rig.options.visualisations, (QList<int>{0, 2}));
}

TEST(VisualChoice, TheCommandCyclesFromClassicThroughEveryItemBackToClassic) {
  VisualRig rig;
  rig.fill(1, false);
  for (int press = 0; press < 5; ++press) rig.form->NextVisualisation();
  EXPECT_EQ(rig.options.visualisations, (QList<int>{0, 1, 2, -1, 0}));
  // With nothing to choose from it stays on "Classic".
  rig.form->FillVisualisations({}, -1, false);
  rig.options.visualisations.clear();
  rig.form->NextVisualisation();
  EXPECT_EQ(rig.options.visualisations, QList<int>{-1});
  EXPECT_TRUE(rig.mode()->isChecked());
}

}  // namespace
