// The visualisations through the real window on the "No sound" device, display ticks stepped by
// hand: the list the settings show, the bars of a playing 1 kHz tone, a plug-in drawing on the
// main window's panel or on the second monitor's, and the bars falling away when nothing sounds.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QGuiApplication>
#include <algorithm>
#include <cmath>

#include "controls/SpectrumBands.h"
#include "core/OptionCaptions.h"
#include "core/OptionFlags.h"
#include "core/TQuivFactory.h"
#include "mainwindow/TMainForm.h"
#include "mainwindow/TSpectrumForm.h"
#include "mainwindow/input/IdleState.h"
#include "platform/log/Log.h"
#include "playback/Player.h"
#include "playback/SongStart.h"
#include "playback/TAudioHandler.h"
#include "playback/TSpectrumPanel.h"
#include "settings/TSettingsForm.h"
#include "tests/app/LibraryWindowFixture.h"
#include "tests/support/WidgetPictures.h"

namespace {

class VisualisationsWindow : public LibraryWindowFixture {
 protected:
  static void turnOn(const QString& option) {
    TPropertyStorage::WriteBool(QStringLiteral("PropertyList"), option + QStringLiteral("_On"), true);
  }
  void playTone(TMainForm& form) {
    pickThroughTheLists(form, paths.at(0));
    playAtTheTick(form, paths.at(0));
    // The spectrum reads the last 4096 frames played.
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.Player().Engine().GetPositionSeconds() >= 0.3; }, kWaitMs));
  }
  // Chooses the list's entry of that name in "Choose from list", as the operator does.
  static void choosePlugin(const QString& name) {
    TSettingsForm* settings = GetFactory()->GetSettingsForm();
    auto* list = settings->findChild<QComboBox*>(QStringLiteral("visualComboBox"));
    auto* mode = settings->findChild<QAbstractButton*>(QStringLiteral("visualSlider"));
    list->setCurrentIndex(list->findText(name));
    if (mode->isChecked()) mode->click();
  }
  static TSpectrumPanel* mainPanel(TMainForm& form) {
    return form.findChild<TSpectrumPanel*>(QStringLiteral("SpectrumPanel1"));
  }
  static bool hasColour(const QImage& picture) {
    for (int y = 0; y < picture.height(); y += 2)
      for (int x = 0; x < picture.width(); x += 2)
        if (qRed(picture.pixel(x, y)) + qGreen(picture.pixel(x, y)) + qBlue(picture.pixel(x, y)) > 60)
          return true;
    return false;
  }
};

TEST_F(VisualisationsWindow, TheListHoldsTheOperatorsPluginsAndTheBuiltInsSorted) {
  writeFileBytes(settings.data.file("Visuals.ini"),
                 "[General]\r\nCount=2\r\n[Visuals]\r\nVisualName_0=Milk\r\nVisualPath_0=vis/milk.so\r\n"
                 "VisualName_1=Gone\r\nVisualPath_1=vis/gone.so\r\n");
  TPropertyStorage::WriteInteger(QStringLiteral("SettingsForm"), QStringLiteral("VisualIndex"), 7);
  TMainForm form;
  form.FormShow();
  auto* list = GetFactory()->GetSettingsForm()->findChild<QComboBox*>(QStringLiteral("visualComboBox"));
  QStringList names;
  for (int i = 0; i < list->count(); ++i) names << list->itemText(i);
  EXPECT_EQ(names, (QStringList{"Bars", "Gone", "Milk", "Scope"}));
  EXPECT_EQ(list->itemData(2).toString(), QDir::cleanPath(APPDIR + QStringLiteral("/vis/milk.so")));
  EXPECT_EQ(list->itemData(0).toString(), QStringLiteral("builtin:bars"));
  EXPECT_EQ(list->currentIndex(), -1) << "a stored index beyond the list";
  form.CleanUp();
}

TEST_F(VisualisationsWindow, TheBarsShowTheToneAPluginTakesThePanelAndSilenceLetsThemFall) {
  writeToneLibrary();
  turnOn(OptionCaption::kEnableVisualisations);
  TMainForm form;
  startUp(form);
  form.spectrumTimer()->stop();  // the display tick is stepped by hand
  playTone(form);
  TSpectrumPanel* panel = mainPanel(form);

  // "Classic": the band holding bin 93 (1 kHz at 44.1 kHz) stands tallest.
  form.spectrumTimerTimer();  // the first frame after a resize lays the panel out
  form.spectrumTimerTimer();
  ASSERT_GT(panel->Bands(), 0);
  // The band that reads bin 93 is the one a lone value there raises.
  std::vector<float> probe(SpectrumBands::kValues, 0.0f);
  probe[93] = 1.0f;
  std::vector<int> heights;
  SpectrumBands::Heights(probe.data(), panel->Bands(), panel->height(), heights);
  const int toneBand = int(std::max_element(heights.begin(), heights.end()) - heights.begin());
  ASSERT_GE(toneBand, 0);
  for (int band = 0; band < panel->Bands(); ++band) {
    if (band == toneBand) continue;
    EXPECT_LE(panel->Peak(band), panel->Peak(toneBand)) << band;
  }
  EXPECT_GT(panel->Peak(toneBand), 0);

  // A tick while the display is held draws nothing and leaves the flag to its holder.
  const QImage before = panel->Frame().copy();
  form.SetSpectrumBusy(true);
  form.spectrumTimerTimer();
  EXPECT_TRUE(form.SpectrumBusy());
  EXPECT_EQ(panel->Frame(), before);
  form.SetSpectrumBusy(false);

  // "Choose from list": the built-in "Bars" renderer draws in the panel.
  choosePlugin(QStringLiteral("Bars"));
  form.spectrumTimerTimer();
  EXPECT_TRUE(hasColour(testpictures::Grab(panel)));
  EXPECT_TRUE(Log::memory().toText().contains(QStringLiteral("SetVisualisation")));

  // Back to "Classic", and the song ends: the bars fall away a pixel a frame.
  choosePlugin(QString());
  auto* mode = GetFactory()->GetSettingsForm()->findChild<QAbstractButton*>(QStringLiteral("visualSlider"));
  if (!mode->isChecked()) mode->click();
  form.spectrumTimerTimer();
  form.nextButtonClick();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !form.Player().Engine().IsSomethingPlaying(); }, kWaitMs));
  const int peak = panel->Peak(toneBand);
  form.spectrumTimerTimer();
  form.spectrumTimerTimer();
  EXPECT_EQ(panel->Peak(toneBand), peak - 2);
  form.CleanUp();
}

// Half a minute untouched while a song plays: the panel is enlarged. The bars only need the
// larger panel; a chosen plug-in is stopped and started again at the panel's new size.
class VisualisationZoom : public VisualisationsWindow, public ::testing::WithParamInterface<bool> {};

TEST_P(VisualisationZoom, AnUntouchedSongEnlargesThePanelAndRestartsAChosenPluginAtItsSize) {
  const bool usePlugin = GetParam();
  const QString plugin = folders.app(QStringLiteral("plugins/visual.so"));
  QDir().mkpath(QFileInfo(plugin).path());
  ASSERT_TRUE(QFile::copy(QStringLiteral(QORVANE_TEST_VISUAL_PLUGIN), plugin));
  writeFileBytes(settings.data.file("Visuals.ini"),
                 "[General]\r\nCount=1\r\n[Visuals]\r\nVisualName_0=Test plug-in\r\n"
                 "VisualPath_0=plugins/visual.so\r\n");
  writeToneLibrary();
  turnOn(OptionCaption::kEnableVisualisations);
  turnOn(OptionCaption::kZoomVisualisationWhenNotTouched);
  TMainForm form;
  startUp(form);
  form.spectrumTimer()->stop();
  form.securityTimer()->stop();  // the two-second tick is stepped by hand
  if (usePlugin) choosePlugin(QStringLiteral("Test plug-in"));
  playTone(form);
  TSpectrumPanel* panel = mainPanel(form);
  const QRect skinPlace = panel->geometry();
  Log::memory().clear();
  for (int tick = 0; tick < 14; ++tick) form.securityTimerTimer();
  EXPECT_EQ(panel->geometry(), skinPlace) << "not before the 15th tick";
  form.securityTimerTimer();
  const QRect enlarged(150, 150, form.width() - 300, form.height() - 300);
  EXPECT_EQ(panel->geometry(), enlarged);
  EXPECT_TRUE(form.Idle().zoomed);
  // Enlarged it lies over the lists; back in its place it is under them again.
  const auto stackedOverLists = [&] {
    const QObjectList& stack = form.children();
    for (const char* list : {"QuivLibraryControl", "Queue", "QuivSongControl"})
      if (stack.indexOf(panel) < stack.indexOf(form.findChild<QWidget*>(QLatin1String(list)))) return false;
    return true;
  };
  EXPECT_TRUE(stackedOverLists());
  const QString log = Log::memory().toText();
  const QString restarted = QStringLiteral("SetVisualisationPlugin: \"%1\" at %2 x %3")
                                .arg(QDir::cleanPath(plugin))
                                .arg(enlarged.width())
                                .arg(enlarged.height());
  EXPECT_EQ(log.contains(QStringLiteral("SetVisualisationPlugin: \"\" at 0 x 0")), usePlugin);
  EXPECT_EQ(log.contains(restarted), usePlugin) << qPrintable(log);
  EXPECT_EQ(log.contains(QStringLiteral("ResizeSpectrum called")), !usePlugin);
  if (usePlugin) {
    // The restarted plug-in draws over the whole enlarged panel.
    form.spectrumTimerTimer();
    const QImage drawn = testpictures::Grab(panel);
    EXPECT_EQ(drawn.size(), enlarged.size());
    EXPECT_TRUE(hasColour(drawn));
  }
  ASSERT_TRUE(form.UndoZoom());
  EXPECT_NE(panel->geometry(), enlarged);
  EXPECT_FALSE(stackedOverLists());
  const QObjectList& stack = form.children();
  EXPECT_EQ(stack.indexOf(panel) + 1,
            stack.indexOf(form.findChild<QWidget*>(QStringLiteral("QuivLibraryControl"))));
  form.CleanUp();
}

INSTANTIATE_TEST_SUITE_P(ClassicOrPlugin, VisualisationZoom, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? "Plugin" : "Classic";
                         });

// With the second monitor's visualisation on, the plug-in draws there and the main bars fall.
TEST_F(VisualisationsWindow, OnTheSecondMonitorThePluginDrawsThereAndTheMainBarsFall) {
  if (QGuiApplication::screens().size() < 2) GTEST_SKIP() << "needs a second monitor";
  writeToneLibrary();
  turnOn(OptionCaption::kEnableVisualisations);
  turnOn(OptionCaption::kShowFullScreenVisualisationOnSecondaryMonitor);
  TMainForm form;
  startUp(form);
  form.spectrumTimer()->stop();
  playTone(form);
  TSpectrumForm* second = GetFactory()->GetSpectrumForm();
  EXPECT_TRUE(second->isVisible());
  EXPECT_EQ(second->geometry(), QGuiApplication::screens().at(1)->geometry());
  choosePlugin(QStringLiteral("Scope"));
  form.spectrumTimerTimer();
  form.spectrumTimerTimer();
  EXPECT_TRUE(hasColour(testpictures::Grab(second->SpectrumPanel())));
  for (int band = 0; band < mainPanel(form)->Bands(); ++band)
    EXPECT_LE(mainPanel(form)->Peak(band), 0) << band;
  form.CleanUp();
}

}  // namespace
