// The volume dialog through the real window: the change-volume command opens it over the player
// with the settings' positions, and its sliders move the settings dialog's and what they drive.
// (Its volume password is tested with the window's other locks.)

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "controls/TTouchTrackBar.h"
#include "core/TPropertyStorage.h"
#include "core/TQuivFactory.h"
#include "mainwindow/TMainForm.h"
#include "platform/audio/AudioLibrary.h"
#include "playback/AudioValues.h"
#include "playback/Player.h"
#include "playback/TAudioHandler.h"
#include "playback/TVolumeForm.h"
#include "settings/TLineCombo.h"
#include "settings/TSettingsForm.h"
#include "tests/app/MainWindowFixture.h"

namespace {

class VolumeWindow : public MainWindowFixture {
 protected:
  static TTouchTrackBar* settingsSlider(const char* name) {
    return GetFactory()->GetSettingsForm()->findChild<TTouchTrackBar*>(QString::fromLatin1(name));
  }
  static TTouchTrackBar* dialogSlider(const char* name) {
    return GetFactory()->GetVolumeForm()->findChild<TTouchTrackBar*>(QString::fromLatin1(name));
  }
  // Runs steps once the modal dialog is up, then closes it; a dialog left open fails the test.
  template <class Steps>
  static bool whileOpen(TMainForm& form, Steps steps) {
    bool opened = false;
    QTimer::singleShot(0, GetFactory()->GetVolumeForm(), [&] {
      TVolumeForm* dialog = GetFactory()->GetVolumeForm();
      opened = dialog->isVisible();
      if (opened) steps(*dialog);
      dialog->findChild<QToolButton*>(QStringLiteral("CloseButton"))->click();
    });
    form.volumeButton1Click();
    return opened;
  }
};

TEST_F(VolumeWindow, TheDialogMirrorsTheSettingsSlidersAndTheirEffects) {
  TMainForm form;
  form.FormShow();
  AudioValues& volumes = *GetFactory()->GetSettingsForm()->audioValues();
  volumes.SetSeparateRandomVolume(false);
  settingsSlider("trackBarPlayback")->setValue(35);
  const int device = form.Player().Engine().GetPlaybackDevice();

  const bool opened = whileOpen(form, [&](TVolumeForm& dialog) {
    EXPECT_EQ(dialog.size(), QSize(390, 290));
    EXPECT_EQ(dialogSlider("trackBarPlayback")->value(), 35);
    dialogSlider("trackBarMaster")->setValue(60);
    EXPECT_EQ(settingsSlider("trackBarMaster")->value(), 60);
    AudioLibrary::setDevice(device);
    EXPECT_FLOAT_EQ(AudioLibrary::volume(), 0.60f) << "the master volume is the device's gain";

    // One volume for all: the random-playback sliders follow playback, disabled, values hidden.
    dialogSlider("trackBarPlayback")->setValue(50);
    for (TTouchTrackBar* random : {settingsSlider("trackBarRandomPlayback"), dialogSlider("trackBarRandomPlayback")}) {
      EXPECT_EQ(random->value(), 50);
      EXPECT_FALSE(random->isEnabled());
      EXPECT_FALSE(random->ShowValues());
    }
    GetFactory()->GetSettingsForm()->findChild<QPushButton*>(QStringLiteral("separateRandomVolSlider"))->click();
    EXPECT_TRUE(settingsSlider("trackBarRandomPlayback")->isEnabled());
    EXPECT_TRUE(dialogSlider("trackBarRandomPlayback")->isEnabled());
    EXPECT_TRUE(dialogSlider("trackBarRandomPlayback")->ShowValues());
  });
  EXPECT_TRUE(opened);
  EXPECT_TRUE(Log::memory().toText().contains(QStringLiteral("VolumeForm: FormCloseQuery")));
  EXPECT_EQ(TPropertyStorage::ReadInteger(QStringLiteral("SettingsForm"), QStringLiteral("SliderVol_Position"), -1), 50)
      << "closing saves the settings";
  form.CleanUp();
}

// Whatever window the keyboard went to while the dialog was open, closing it gives the keys
// back to the player window and the control the guest used last.
TEST_F(VolumeWindow, ClosingTheDialogGivesTheKeysBackToTheWindow) {
  TMainForm form;
  form.FormShow();
  form.show();
  form.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  // The control the window gave the focus to at its start is the one the guest used last.
  ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::focusWidget() != nullptr; }, 5000));
  QWidget* control = QApplication::focusWidget();
  ASSERT_EQ(control->window(), &form);

  QWidget elsewhere;
  elsewhere.setObjectName(QStringLiteral("Elsewhere"));
  const bool opened = whileOpen(form, [&](TVolumeForm&) {
    elsewhere.show();
    elsewhere.activateWindow();
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &elsewhere; }, 5000));
  });
  EXPECT_TRUE(opened);
  EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &form; }, 5000));
  EXPECT_EQ(QApplication::focusWidget(), control);
  elsewhere.hide();
  form.CleanUp();
}

// The microphone slider: with the null mixer (one card with a microphone) it is enabled in both
// windows and the dialog's move reaches the line; with the real mixer and no sound card, as on the
// machines the tests run on, it is disabled in both.
TEST_F(VolumeWindow, TheMicrophoneSliderReachesTheLineOrIsDisabledWithoutOne) {
  QFile cards(QStringLiteral("/proc/asound/cards"));
  const bool noCard = !cards.open(QIODevice::ReadOnly) || cards.readAll().contains("no soundcards");
  for (const bool nullMixer : {true, false}) {
    SCOPED_TRACE(nullMixer ? "null mixer" : "the real mixer");
    if (!nullMixer && !noCard) continue;  // a real card decides for itself
    ScopedEnvironmentValue mixerVariable("QORVANE_MIXER");
    mixerVariable.Set(nullMixer ? "null" : nullptr);
    {
      TMainForm form;
      form.FormShow();
      EXPECT_EQ(settingsSlider("trackBarMic")->isEnabled(), nullMixer);
      whileOpen(form, [&](TVolumeForm&) {
        EXPECT_EQ(dialogSlider("trackBarMic")->isEnabled(), nullMixer);
        if (!nullMixer) return;
        dialogSlider("trackBarMic")->setValue(20000);
        EXPECT_EQ(settingsSlider("trackBarMic")->value(), 20000);
        // The null mixer's microphone has 88 steps: the line lands on the one nearest.
        EXPECT_NEAR(GetFactory()->GetSettingsForm()->MicroPhoneLine().GetVolume(), 20000, 65535 / 87 / 2 + 1);
      });
      form.CleanUp();
    }
    DeleteFactory();
    ApplicationClosing = false;
  }
}

}  // namespace
