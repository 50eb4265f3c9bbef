// The 60 ms display tick of the real main window at 1920 x 1080 with the shipped skin while a
// 1 kHz tone plays on the "No sound" device: the tick with the built-in bars ("Classic") and with
// each built-in renderer chosen from the list, each followed by the repaint of the panel it drew
// on. Goal: the whole tick within 10 ms of its 60 ms. Median and slowest of 300 ticks each.
//
// Usage: visual_tick_bench [ticks, default 300]

#include <QAbstractButton>
#include <QComboBox>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bench/HeadlessWindowBench.h"
#include "core/OptionCaptions.h"
#include "core/OptionFlags.h"
#include "core/TQuivFactory.h"
#include "mainwindow/TMainForm.h"
#include "playback/Player.h"
#include "playback/TAudioHandler.h"
#include "playback/TSpectrumPanel.h"
#include "settings/TSettingsForm.h"
#include "tests/support/AudioFixtures.h"

namespace {

QString writeTone(const QTemporaryDir& folder) {
  const QString path = folder.filePath(QStringLiteral("tone.wav"));
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return {};
  file.write(fixtures::makeToneWav(60, 1000.0, 0.5));
  return path;
}

// Chooses a list entry ("" for "Classic") as the operator does on the settings page.
void choose(const QString& name) {
  TSettingsForm* settings = GetFactory()->GetSettingsForm();
  auto* list = settings->findChild<QComboBox*>(QStringLiteral("visualComboBox"));
  auto* mode = settings->findChild<QAbstractButton*>(QStringLiteral("visualSlider"));
  if (name.isEmpty()) {
    if (!mode->isChecked()) mode->click();
    return;
  }
  list->setCurrentIndex(list->findText(name));
  if (mode->isChecked()) mode->click();
}

}  // namespace

int main(int argc, char** argv) {
  HeadlessWindowBench environment(argc, argv);
  const int ticks = argc > 1 ? std::max(10, std::atoi(argv[1])) : 300;
  QTemporaryDir folder;
  const QString tone = writeTone(folder);

  TMainForm form;
  form.LoadSkin(QStringLiteral("The Qorvane.zip"));
  form.ShowMainWindow();
  form.spectrumTimer()->stop();
  OptionFlags::setProperty(OptionCaption::kEnableVisualisations, true);
  TEqualizerValues values{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 100, 100};
  if (form.Player().Engine().PlaySong(tone, values, 0) < 0) {
    std::fprintf(stderr, "the tone does not play\n");
    return 1;
  }
  QTest::qWait(300);
  auto* panel = form.findChild<TSpectrumPanel*>(QStringLiteral("SpectrumPanel1"));
  std::printf("display tick with the panel's repaint, panel %d x %d, %d ticks each (goal <= 10 ms of 60 ms):\n",
              panel->width(), panel->height(), ticks);
  for (const QString& name : {QString(), QStringLiteral("Bars"), QStringLiteral("Scope")}) {
    choose(name);
    form.spectrumTimerTimer();  // lays the panel out or starts the renderer
    std::vector<double> times;
    for (int i = 0; i < ticks; ++i) {
      QElapsedTimer clock;
      clock.start();
      form.spectrumTimerTimer();
      panel->repaint();
      times.push_back(clock.nsecsElapsed() / 1e6);
      QTest::qWait(1);  // the tone plays on, so each tick reads new sound
    }
    std::sort(times.begin(), times.end());
    std::printf("  %-8s median %.2f ms, slowest %.2f ms\n", name.isEmpty() ? "Classic" : qPrintable(name),
                times[times.size() / 2], times.back());
  }
  form.CleanUp();
  return 0;
}
