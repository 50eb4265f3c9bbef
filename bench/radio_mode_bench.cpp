// A guest's double-click on a station until the radio screen says "Playing radio": the real player
// and its radio mode on the "No sound" device, the station on a local HTTP server sending at full
// speed (the shipped 10 s network buffer, three quarters of it filled before playing). Goal: under
// 500 ms. Median and slowest of several rounds.
//
// Usage: radio_mode_bench [rounds, default 7]

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bench/BenchPlayer.h"
#include "platform/audio/AudioLibrary.h"
#include "playback/TAudioHandler.h"
#include "playback/radio/RadioMode.h"
#include "tests/platform/audio/support/AudioFixtures.h"
#include "tests/support/TinyHttpServer.h"

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  setenv("QORVANE_AUDIO", "null", 1);
  QApplication application(argc, argv);
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
  QTemporaryDir folder;
  AudioFixtures::Tone tone;
  tone.seconds = 30.0;
  QFile file(AudioFixtures::writeTone(folder.path(), "station", AudioFixtures::Format::Mp3, tone));
  if (!file.open(QIODevice::ReadOnly)) return 1;
  TinyHttpServer server;
  TinyHttpServer::Resource station;
  station.body = file.readAll();
  server.add("/station.mp3", station);

  std::vector<double> ms;
  {
    TAudioHandler engine;
    engine.InitDevices(1, 1);
    QWidget browserParent;
    auto* browser = new TQuivLibraryControl(&browserParent);
    FakeChoiceLibrary library(*browser);
    BenchPlayer bench(engine, library);
    FakeRadioPanel& panel = bench.window.radioPanel;
    panel.visible = true;
    QTreeWidgetItem* node = panel.addStation(QStringLiteral("Bench"), QStringLiteral("Station"),
                                             server.url("/station.mp3"));
    RadioMode& radio = bench.player.Radio();
    for (int round = 0; round < rounds; ++round) {
      bench.window.hints.clear();
      QElapsedTimer clock;
      clock.start();
      radio.PlayRadioNode(node);
      const bool shown = QTest::qWaitFor(
          [&] {
            return !bench.window.hints.isEmpty() && bench.window.hints.last().title.contains(QStringLiteral("Playing radio"));
          },
          10000);
      ms.push_back(clock.nsecsElapsed() / 1e6);
      if (!shown) std::printf("  round %d: no \"Playing radio\"\n", round);
      radio.StopRadio(false);
      panel.visible = true;
    }
    radio.Shutdown();
  }
  AudioLibrary::shutdown();
  std::sort(ms.begin(), ms.end());
  std::printf("Double-click to \"Playing radio\", full speed: median %.1f ms, slowest %.1f ms (goal < 500 ms)\n",
              ms[ms.size() / 2], ms.back());
  return 0;
}
