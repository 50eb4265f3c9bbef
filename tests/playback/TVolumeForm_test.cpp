// The volume dialog on its own, over a recording partner with real volumes: it shows the settings'
// positions, every move goes through the settings' door, it follows what changes there, and every
// way out saves.

#include "playback/TVolumeForm.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMouseEvent>
#include <QSlider>
#include <QTimer>
#include <QToolButton>

#include "controls/TTouchTrackBar.h"
#include "core/TPropertyStorage.h"
#include "playback/AudioValues.h"
#include "playback/VolumeDialogPartner.h"
#include "platform/log/Log.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/WidgetPictures.h"

namespace {

class RecordingVolumePartner : public VolumeDialogPartner {
 public:
  AudioValues& Volumes() override { return volumes; }
  int MicrophonePosition() override { return microphone; }
  void SetMicrophonePosition(int position) override { microphone = position; }
  bool MicrophoneAvailable() override { return microphoneAvailable; }
  void SaveSettings() override { ++saves; }

  AudioValues volumes;
  int microphone = 30000;
  bool microphoneAvailable = true;
  int saves = 0;
};

class VolumeFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::memory().clear();
    dialog.SetPartner(&partner);
  }
  void TearDown() override { dialog.SetPartner(nullptr); }

  TTouchTrackBar* slider(const char* name) {
    auto* found = dialog.findChild<TTouchTrackBar*>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
  }
  static void click(QWidget* target, QPoint at) {
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
      const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
      QMouseEvent event(type, at, target->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
      QCoreApplication::sendEvent(target, &event);
    }
  }

  ScopedSettings settings;
  RecordingVolumePartner partner;
  TVolumeForm dialog;
};

TEST_F(VolumeFormTest, ItShowsTheSettingsPositionsAndItsOwnSize) {
  partner.volumes.SetPosition(AudioValues::Playback, 35);
  partner.volumes.SetPosition(AudioValues::Master, 65);
  partner.microphone = 20000;
  dialog.show();
  EXPECT_EQ(slider("trackBarPlayback")->value(), 35);
  EXPECT_EQ(slider("trackBarMaster")->value(), 65);
  EXPECT_EQ(slider("trackBarMic")->value(), 20000);
  EXPECT_TRUE(slider("trackBarMic")->isEnabled());
  EXPECT_EQ(testpictures::Grab(&dialog).size(), QSize(390, 290));
  dialog.hide();
  partner.microphoneAvailable = false;
  dialog.show();
  EXPECT_FALSE(slider("trackBarMic")->isEnabled()) << "no microphone line";
  dialog.hide();
}

TEST_F(VolumeFormTest, EveryMoveGoesThroughTheSettingsAndTheDialogFollowsThem) {
  dialog.show();
  slider("trackBarMaster")->setValue(60);
  EXPECT_EQ(partner.volumes.Position(AudioValues::Master), 60);
  // A finger between two steps: the slider stops on the nearest one, as on the settings page.
  slider("trackBarPlayback")->setValue(38);
  EXPECT_EQ(slider("trackBarPlayback")->value(), 40);
  EXPECT_EQ(partner.volumes.Position(AudioValues::Playback), 40);
  slider("trackBarMic")->setValue(20000);
  EXPECT_EQ(partner.microphone, 20000);

  // A change made on the settings side shows here at once, and so does the random switch.
  partner.volumes.SetPosition(AudioValues::RandomPlayback, 25);
  EXPECT_EQ(slider("trackBarRandomPlayback")->value(), 25);
  partner.volumes.SetSeparateRandomVolume(false);
  EXPECT_FALSE(slider("trackBarRandomPlayback")->isEnabled());
  EXPECT_FALSE(slider("trackBarRandomPlayback")->ShowValues());
  partner.volumes.SetSeparateRandomVolume(true);
  EXPECT_TRUE(slider("trackBarRandomPlayback")->isEnabled());
  EXPECT_TRUE(slider("trackBarRandomPlayback")->ShowValues());
  slider("trackBarRandomPlayback")->setValue(70);
  EXPECT_EQ(partner.volumes.Position(AudioValues::RandomPlayback), 70);
  dialog.hide();
}

// The close button and a click on the background close it; each way saves the settings and the
// dialog's place.
TEST_F(VolumeFormTest, EveryWayOutSavesTheSettingsAndThePlace) {
  struct Case {
    const char* name;
    bool background;
  };
  for (const Case& c : {Case{"close button", false}, Case{"a click on the background", true}}) {
    SCOPED_TRACE(c.name);
    dialog.show();
    dialog.move(120, 80);
    const int saves = partner.saves;
    if (c.background)
      click(&dialog, QPoint(200, 20));
    else
      dialog.findChild<QToolButton*>(QStringLiteral("CloseButton"))->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(partner.saves, saves + 1);
    EXPECT_TRUE(Log::memory().toText().contains(QStringLiteral("VolumeForm: FormCloseQuery")));
  }
  EXPECT_FALSE(TPropertyStorage::ReadString(QStringLiteral("VolumeForm"), QStringLiteral("Left"), QString()).isEmpty());
}

}  // namespace
