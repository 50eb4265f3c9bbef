// The karaoke graphics: how fast the CD+G decoder runs packets (a seek far into a song decodes
// every packet up to there), and one frame of the 60 ms display tick, 18 packets plus the stretch
// of the screen to a 1920 x 1060 panel. Goals: at least 5 million packets a second, so a
// four-minute song's 72,000 packets decode in under 15 ms; a frame under 5 ms. Median and slowest
// of several rounds.
//
// Usage: karaoke_bench [rounds, default 9]

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "playback/karaoke/CdgDecoder.h"
#include "playback/karaoke/CdgScreenPanel.h"
#include "tests/support/CdgPackets.h"

namespace {

constexpr int kSongPackets = 4 * 60 * cdg::kPacketsPerSecond;  // 72,000

// Each second: new colours, and lines of text drawn tile by tile (two in three packets a tile,
// one in five of them XOR); the screen cleared every ten seconds; the rest empty.
QByteArray song(bool everyPacketATile) {
  QByteArray bytes;
  bytes.reserve(qsizetype(kSongPackets) * cdg::kPacketSize);
  for (int i = 0; i < kSongPackets; ++i) {
    const int inSecond = i % cdg::kPacketsPerSecond;
    const int row = (i / 50) % 18, column = i % 50;
    if (everyPacketATile)
      bytes += cdg::tile(row, column, uint8_t(i % 16), uint8_t((i + 5) % 16), uint8_t(i * 7), i % 2);
    else if (i % (10 * cdg::kPacketsPerSecond) == 0)
      bytes += cdg::memoryPreset(0);
    else if (inSecond == 1)
      bytes += cdg::loadColours(false, {{{0, 0, 0}, {15, 15, 0}, {0, 8, 15}, {15, 15, 15}}});
    else if (inSecond % 3 != 0)
      bytes += cdg::tile(row, column, 0, uint8_t(1 + i % 3), uint8_t(i * 7), i % 5 == 0);
    else
      bytes += cdg::packet(0, {}, 0);
  }
  return bytes;
}

struct Figures {
  double median;
  double slowest;
  double first;
};

Figures figures(std::vector<double> times) {
  const double first = times.front();
  std::sort(times.begin(), times.end());
  return {times[times.size() / 2], times.back(), first};
}

// Milliseconds to decode the whole song from packet 0, as a seek to its end does.
Figures wholeSong(const QByteArray& bytes, int rounds) {
  std::vector<double> times;
  CdgDecoder decoder;
  for (int round = 0; round < rounds; ++round) {
    decoder.OpenBytes(bytes);
    QElapsedTimer clock;
    clock.start();
    decoder.RunUntil(kSongPackets - 1);
    times.push_back(clock.nsecsElapsed() / 1e6);
  }
  return figures(times);
}

// Milliseconds of one display frame in the middle of the song: 18 packets and the stretch. The
// first frame of the process also sets the painter up, so it is given on its own.
Figures frame(const QByteArray& bytes, int rounds) {
  CdgDecoder decoder;
  decoder.OpenBytes(bytes);
  decoder.RunUntil(kSongPackets / 2);
  QImage panel(1920, 1060, QImage::Format_RGB32);
  const QSize output(1920, 1060);
  int target = kSongPackets / 2;
  auto oneFrame = [&] {
    target += 18;
    QElapsedTimer clock;
    clock.start();
    decoder.RunUntil(target);
    QPainter painter(&panel);
    CdgScreenPanel::Paint(painter, panel.rect(), decoder.Screen(), output);
    painter.end();
    return clock.nsecsElapsed() / 1e6;
  };
  const double first = oneFrame();
  std::vector<double> times;
  for (int round = 0; round < rounds * 20; ++round) times.push_back(oneFrame());
  Figures result = figures(times);
  result.first = first;
  return result;
}

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication application(argc, argv);
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;
  for (const bool allTiles : {false, true}) {
    const QByteArray bytes = song(allTiles);
    const Figures decode = wholeSong(bytes, rounds);
    const Figures tick = frame(bytes, rounds);
    std::printf("%s:\n", allTiles ? "every packet a tile" : "a song's mix of packets");
    std::printf("  72,000 packets: median %.2f ms, slowest %.2f ms (goal < 15 ms); %.1f million packets/s "
                "(goal >= 5)\n",
                decode.median, decode.slowest, kSongPackets / decode.median / 1000.0);
    std::printf("  frame of 18 packets + stretch to 1920 x 1060: median %.2f ms, slowest %.2f ms (goal < 5 ms); "
                "the process's first frame %.2f ms\n",
                tick.median, tick.slowest, tick.first);
  }
  return 0;
}
