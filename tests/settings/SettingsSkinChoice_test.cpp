// The settings dialog's skins list: the skin in use shown once the player has
// started, the default skin loaded when the configured one is gone, and a
// chosen skin handed to the main window to load.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QPushButton>
#include <QTimer>

#include "tests/settings/ColorsPageRig.h"
#include "tests/settings/FakeWindowDialogRig.h"

namespace {

struct ChoiceCase {
  const char* name;
  bool windowed;
  const char* key;  // "" writes no skin
  const char* value;
  const char* shown;  // the list's choice; "" for none
};

// Each row stores at most one key and builds a new dialog on it. The list shows names without
// ".zip", so a stored "/elsewhere/skins/Retro.zip" is cut to its file name, matched, and shown as
// "Retro".
TEST(SettingsSkinChoice, TheListShowsTheSkinConfiguredForTheWindowMode) {
  const ChoiceCase cases[] = {
      {"windowed", true, "Windowed Skin", "Retro.zip", "Retro"},
      {"full screen", false, "Skin", "Retro.zip", "Retro"},
      {"a path counts by its file name", false, "Skin", "/elsewhere/skins/Retro.zip", "Retro"},
      {"nothing configured: the default skin", false, "", "", "The Qorvane"},
      {"the other mode's key is not read", true, "Skin", "Retro.zip", "The Qorvane"},
      {"a skin the folder lacks: the default skin", false, "Skin", "Missing.zip", "The Qorvane"},
      {"file names compare with their case", false, "Skin", "retro.zip", "The Qorvane"},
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
    // Index in the rig's list, where 0 is Retro and 1 is The Qorvane; -1 leaves nothing chosen,
    // and then no load may be asked for.
    int selected;
    const char* failure;
    QStringList calls;
    // Null where the row makes no claim about the log.
    const char* logged;
  };
  const LoadCase cases[] = {
      {"no choice", -1, "", {}, nullptr},
      {"a skin", 0, "", {QStringLiteral("LoadSkin Retro.zip")}, nullptr},
      {"a failing skin",
       1,
       "no positions",
       {QStringLiteral("LoadSkin The Qorvane.zip")},
       "Error changing skin! Error <no positions"},
  };
  for (const LoadCase& c : cases) {
    SCOPED_TRACE(c.name);
    ColorsPageRig rig;
    rig.options.loadSkinFailure = QString::fromLatin1(c.failure);
    // Choosing from code loads nothing by itself, so the handler is called by hand on the next
    // line.
    rig.control<QComboBox>("SkinsComboBox")->setCurrentIndex(c.selected);
    rig.form->SkinsComboBoxChange();
    EXPECT_EQ(rig.options.calls, c.calls);
    if (c.logged) {
      EXPECT_TRUE(Log::memory().toText().contains(QString::fromLatin1(c.logged)));
    }
    // The dialog's controls are back whatever happened.
    EXPECT_TRUE(rig.control<QPushButton>("applyToSkinButton")->isEnabled());
    // Checked in the failing row too: a load that ends in an error must not leave the dialog
    // switched off.
    EXPECT_TRUE(rig.control<QComboBox>("SkinsComboBox")->isEnabled());
  }
}

}  // namespace

namespace {

using Stored = std::vector<std::pair<QString, QString>>;

// Once the list is complete: the skin the window has on screen is shown, and
// only a configured skin the folder lacks makes the dialog load the default.
TEST(SettingsSkinChoice, TheCompleteListChoosesTheConfiguredSkinOrLoadsTheDefault) {
  struct Case {
    const char* name;
    // The files in the skins folder, which may lie in a sub-folder such as "more/Neon.zip".
    QStringList skins;
    bool windowed;
    Stored stored;
    QString selected;
    // Empty where the configured skin was found or nothing was configured: the window has that
    // skin on screen already, and loading it again would be wasted work.
    QStringList calls;
    QString logged;  // "" for no "Unable to find skin" line
  };
  const QStringList retroAndDefault{QStringLiteral("Retro.zip"), QStringLiteral("The Qorvane.zip")};
  // The rows separate two ways of finding a default. With Alpha, The Qorvane and Zeta in the
  // folder and Gone.zip stored, The Qorvane is taken although Alpha comes first; with Retro alone,
  // Retro has to serve. Having nothing stored also ends at The Qorvane, but without a load or a
  // log line, since no configured skin is missing.
  const Case cases[] = {
      {"only another skin: it is the default",
       {QStringLiteral("Retro.zip")},
       false,
       {{QStringLiteral("Skin"), QStringLiteral("Gone.zip")}},
       QStringLiteral("Retro"),
       {QStringLiteral("LoadSkin Retro.zip")},
       QStringLiteral("Unable to find skin <Gone.zip>. Using default skin <Retro>")},
      {"The Qorvane among several is the default",
       {QStringLiteral("Alpha.zip"), QStringLiteral("The Qorvane.zip"), QStringLiteral("Zeta.zip")},
       false,
       {{QStringLiteral("Skin"), QStringLiteral("Gone.zip")}},
       QStringLiteral("The Qorvane"),
       {QStringLiteral("LoadSkin The Qorvane.zip")},
       QStringLiteral("Unable to find skin <Gone.zip>. Using default skin <The Qorvane>")},
      {"a full path matches by its file name",
       retroAndDefault,
       false,
       {{QStringLiteral("Skin"), QStringLiteral("old/folder/Retro.zip")}},
       QStringLiteral("Retro"),
       {},
       {}},
      {"windowed reads the windowed key",
       retroAndDefault,
       true,
       {{QStringLiteral("Windowed Skin"), QStringLiteral("Retro.zip")},
        {QStringLiteral("Skin"), QStringLiteral("The Qorvane.zip")}},
       QStringLiteral("Retro"),
       {},
       {}},
      {"nothing stored: the default name, on screen already",
       retroAndDefault,
       false,
       {},
       QStringLiteral("The Qorvane"),
       {},
       {}},
      {"file names compare with their case",
       retroAndDefault,
       false,
       {{QStringLiteral("Skin"), QStringLiteral("retro.zip")}},
       QStringLiteral("The Qorvane"),
       {QStringLiteral("LoadSkin The Qorvane.zip")},
       QStringLiteral("Unable to find skin <retro.zip>. Using default skin <The Qorvane>")},
      {"a skin in a sub-folder counts by its file name",
       {QStringLiteral("more/Neon.zip")},
       false,
       {{QStringLiteral("Skin"), QStringLiteral("Neon.zip")}},
       QStringLiteral("Neon"),
       {},
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeWindowDialogRig rig(c.skins, c.windowed, c.stored);
    // The list is filled and the choice made in here, so a rig's folder, mode and stored keys have
    // to be settled before this call.
    rig.start();
    EXPECT_EQ(rig.skins()->currentText(), c.selected);
    EXPECT_EQ(rig.options.calls, c.calls);
    if (c.logged.isEmpty()) {
      // Looks for the bare start of the message, so the line is caught whatever skin it names.
      EXPECT_FALSE(rig.log().contains(QStringLiteral("Unable to find skin")));
    } else {
      EXPECT_TRUE(rig.log().contains(c.logged)) << rig.log().toStdString();
    }
    EXPECT_TRUE(rig.skins()->isEnabled());
  }
}

// With no skin at all there is no default to fall back on, so the stored Retro.zip must lead
// neither to a choice nor to a load.
TEST(SettingsSkinChoice, AnEmptySkinsFolderIsLoggedAndLoadsNothing) {
  FakeWindowDialogRig rig({}, false, {{QStringLiteral("Skin"), QStringLiteral("Retro.zip")}});
  rig.start();
  EXPECT_EQ(rig.skins()->currentIndex(), -1);
  EXPECT_TRUE(rig.options.calls.isEmpty());
  EXPECT_TRUE(rig.log().contains(QStringLiteral("Skins: No skin found in <"))) << rig.log().toStdString();
}

TEST(SettingsSkinChoice, ADefaultSkinThatFailsToLoadIsLoggedAndTheDialogStaysUsable) {
  FakeWindowDialogRig rig({QStringLiteral("Retro.zip")}, false, {{QStringLiteral("Skin"), QStringLiteral("Gone.zip")}});
  // Has to be set before start, because the missing Gone.zip makes start itself load the default.
  rig.options.loadSkinFailure = QStringLiteral("no positions");
  rig.start();
  // One entry means one attempt: the failed default is not tried again.
  EXPECT_EQ(rig.options.calls, QStringList{QStringLiteral("LoadSkin Retro.zip")});
  EXPECT_TRUE(rig.log().contains(QStringLiteral("Error changing skin! Error <no positions")));
  EXPECT_TRUE(rig.skins()->isEnabled());
  EXPECT_TRUE(rig.form->findChild<QPushButton*>(QStringLiteral("applyToSkinButton"))->isEnabled());
  EXPECT_FALSE(rig.options.spectrumBusy) << "the display is free again after a failed load";
}

// The display tick holds the window: the load waits, with the dialog's controls off, and holds
// it itself while the window is rebuilt.
TEST(SettingsSkinChoice, ASkinLoadWaitsWhileTheDisplayIsBusyAndHoldsItDuringTheLoad) {
  FakeWindowDialogRig rig({QStringLiteral("Retro.zip"), QStringLiteral("The Qorvane.zip")}, false,
                  {{QStringLiteral("Skin"), QStringLiteral("Retro.zip")}});
  rig.start();
  // Set after start, so that it holds up just the load asked for below.
  rig.options.spectrumBusy = true;
  // Nothing else frees the display, so the load can go on only if its wait lets the event loop run
  // this timer. The entry is added before the flag is cleared, which puts it ahead of the load in
  // the list and catches the state of the controls during the wait. Capturing the rig by reference
  // works because the handler does not return until this has run.
  QTimer::singleShot(30, [&rig] {
    rig.options.calls << QStringLiteral("display free, list %1").arg(rig.skins()->isEnabled() ? "on" : "off");
    rig.options.spectrumBusy = false;
  });
  rig.skins()->setCurrentIndex(1);
  rig.form->SkinsComboBoxChange();
  EXPECT_EQ(rig.options.calls,
            (QStringList{QStringLiteral("display free, list off"), QStringLiteral("LoadSkin The Qorvane.zip")}));
  // The double notes the flag at the moment of the load, because by the time the handler returns
  // it has been cleared again.
  EXPECT_TRUE(rig.options.spectrumBusyDuringLoad);
  EXPECT_FALSE(rig.options.spectrumBusy);
  EXPECT_TRUE(rig.skins()->isEnabled());
}

TEST(SettingsSkinChoice, TheOperatorsChoiceLoadsTheSkinAndAChoiceFromCodeDoesNot) {
  FakeWindowDialogRig rig({QStringLiteral("Retro.zip"), QStringLiteral("The Qorvane.zip")}, false,
                  {{QStringLiteral("Skin"), QStringLiteral("Retro.zip")}});
  rig.start();
  rig.skins()->setCurrentIndex(1);
  // The index has changed to 1, yet no call was made: the dialog must not react to a change of
  // index as such.
  EXPECT_TRUE(rig.options.calls.isEmpty());
  // Qt sends activated only when a user picks an entry, so emitting it stands for that pick.
  emit rig.skins()->activated(1);
  EXPECT_EQ(rig.options.calls, QStringList{QStringLiteral("LoadSkin The Qorvane.zip")});
}

}  // namespace
