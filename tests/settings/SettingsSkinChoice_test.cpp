// The settings dialog's skins list: the skin in use shown once the player has
// started, and a chosen skin handed to the main window to load.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QPushButton>

#include "tests/settings/ColorsPageRig.h"

namespace {

struct ChoiceCase {
  const char* name;
  bool windowed;
  const char* key;  // "" writes no skin
  const char* value;
  const char* shown;  // the list's choice; "" for none
};

TEST(SettingsSkinChoice, TheListShowsTheSkinConfiguredForTheWindowMode) {
  const ChoiceCase cases[] = {
      {"windowed", true, "Windowed Skin", "Retro.zip", "Retro"},
      {"full screen", false, "Skin", "Retro.zip", "Retro"},
      {"a path counts by its file name", false, "Skin", "/elsewhere/skins/Retro.zip", "Retro"},
      {"nothing configured: the default skin", false, "", "", "The Qorvane"},
      {"the other mode's key is not read", true, "Skin", "Retro.zip", "The Qorvane"},
      {"a skin the folder lacks: no choice", false, "Skin", "Missing.zip", ""},
      {"file names compare with their case", false, "Skin", "retro.zip", ""},
  };
  for (const ChoiceCase& c : cases) {
    SCOPED_TRACE(c.name);
    ColorsPageRig rig(c.windowed, QString::fromLatin1(c.key), QString::fromLatin1(c.value));
    EXPECT_EQ(rig.control<QComboBox>("SkinsComboBox")->currentText(), QString::fromLatin1(c.shown));
  }
}

TEST(SettingsSkinChoice, AChosenSkinIsLoadedByItsFileNameAndAFailureIsLogged) {
  struct LoadCase {
    const char* name;
    int selected;
    const char* failure;
    QStringList calls;
    const char* logged;
  };
  const LoadCase cases[] = {
      {"no choice", -1, "", {}, nullptr},
      {"a skin", 0, "", {QStringLiteral("LoadSkin Retro.zip")}, nullptr},
      {"a failing skin",
       1,
       "no positions",
       {QStringLiteral("LoadSkin The Qorvane.zip")},
       "Error changing skin! Error <no positions>"},
  };
  for (const LoadCase& c : cases) {
    SCOPED_TRACE(c.name);
    ColorsPageRig rig;
    rig.options.loadSkinFailure = QString::fromLatin1(c.failure);
    rig.control<QComboBox>("SkinsComboBox")->setCurrentIndex(c.selected);
    rig.form->SkinsComboBoxChange();
    EXPECT_EQ(rig.options.calls, c.calls);
    if (c.logged) {
      EXPECT_TRUE(Log::memory().toText().contains(QString::fromLatin1(c.logged)));
    }
    // The dialog's controls are back whatever happened.
    EXPECT_TRUE(rig.control<QPushButton>("applyToSkinButton")->isEnabled());
    EXPECT_TRUE(rig.control<QComboBox>("SkinsComboBox")->isEnabled());
  }
}

}  // namespace
