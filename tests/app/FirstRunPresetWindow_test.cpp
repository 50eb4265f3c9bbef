// A fresh installation's first start with the real main window: the standard
// option set is applied before the first showing ends, and once the player is
// ready the icon bars show exactly the entries it turned on.
#include <gtest/gtest.h>

#include "controls/TQuivIconBarControl.h"
#include "core/OptionCaptions.h"
#include "core/OptionFlags.h"
#include "tests/app/LibraryWindowFixture.h"

namespace {

class FirstRunPresetWindow : public LibraryWindowFixture {};

int visibleEntries(TQuivIconBarControl* bar) {
  int visible = 0;
  for (const QuivIcon& icon : bar->GetQuivIconList()) visible += icon.Visible ? 1 : 0;
  return visible;
}

TEST_F(FirstRunPresetWindow, TheIconBarsShowTheEntriesOfTheStandardSetOnceReady) {
  writeLibrary({QStringLiteral("One")});
  FirstRun = true;
  TMainForm form;
  startUp(form);
  EXPECT_TRUE(OptionFlags::isPropertyOn(OptionCaption::kShowSettingsIcon));
  EXPECT_FALSE(OptionFlags::isPropertyOn(OptionCaption::kShowSearchIcon));
  // Settings, next, pause, random picks, clear, playlists, radio, CD and
  // visualisation; the volume entries and search are not part of the set.
  EXPECT_EQ(visibleEntries(form.commandBar()), 9);
  // Help, minimise and exit; the sleep timer and shutdown are not part of it.
  EXPECT_EQ(visibleEntries(form.exitBar()), 3);
  form.CleanUp();
}

}  // namespace
