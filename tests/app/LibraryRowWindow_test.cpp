// A row the guest opens in the real window's library browser fills the song
// list, and a song being pre-listened stops unless the operator keeps
// previews running.

#include <gtest/gtest.h>

#include <QPushButton>

#include "core/TQuivFactory.h"
#include "playback/TAudioHandler.h"
#include "playback/TEqualizerValues.h"
#include "settings/TSettingsForm.h"
#include "tests/app/LibraryWindowFixture.h"

using LibraryRowWindowTest = LibraryWindowFixture;

TEST_F(LibraryRowWindowTest, OpeningARowStopsAPreviewUnlessThePreviewSwitchIsOn) {
  writeLibrary({QStringLiteral("Alive"), QStringLiteral("Bright")});
  TMainForm form;
  startUp(form);
  TAudioHandler* audio = GetFactory()->GetAudioHandler();
  auto* previewSwitch =
      GetFactory()->GetSettingsForm()->findChild<QPushButton*>(QStringLiteral("previewSlider"));
  ASSERT_NE(previewSwitch, nullptr);
  for (bool previewsOn : {false, true}) {
    SCOPED_TRACE(previewsOn ? "previews on" : "previews off");
    previewSwitch->setChecked(previewsOn);
    audio->PreviewSong(paths.at(0), TEqualizerValues{});
    ASSERT_NE(audio->GetPreviewStream(), 0u) << "the preview plays";
    form.songControl()->SetSongs(nullptr, 0, true);
    form.libraryControl()->Tree().SetSelection(0, 0);
    EXPECT_EQ(form.songControl()->Count(), 2) << "the row's songs are listed";
    EXPECT_EQ(audio->GetPreviewStream() != 0u, previewsOn);
    audio->FreePreview();
  }
  form.CleanUp();
}
