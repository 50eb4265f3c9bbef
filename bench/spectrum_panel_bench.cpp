// The classic spectrum panel: one tick's frame with every bar at full height and the sound
// changing every frame, so no frame is skipped. Measured: DrawSpectrum (background copy, bands,
// bars, peaks) plus the copy to the widget, a render() of the panel into a picture of its size
// as the window's backing store takes it. Goals: at most 5 ms a frame at 1920 x 1080 (128 bars),
// at most 1 ms at the main window's scaled 1447 x 130. Median and slowest of many frames.
//
// Usage: spectrum_panel_bench [frames, default 500]

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "controls/SpectrumBands.h"
#include "playback/TSpectrumPanel.h"

namespace {

struct Figures {
  double median;
  double slowest;
};

Figures figures(std::vector<double> times) {
  std::sort(times.begin(), times.end());
  return {times[times.size() / 2], times.back()};
}

// An opaque skin picture with detail everywhere, at the panel's size (scale 1).
QImage skinPicture(int w, int h) {
  QImage picture(w, h, QImage::Format_RGB32);
  for (int y = 0; y < h; ++y) {
    QRgb* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
    for (int x = 0; x < w; ++x) row[x] = qRgb(x & 255, y & 255, (x ^ y) & 255);
  }
  return picture;
}

struct Result {
  Figures total;
  Figures draw;
  int drawn;
  bool fullBars;
};

Result measure(int w, int h, bool coloured, int frames) {
  QWidget window;
  window.resize(w, h);
  auto* panel = new TSpectrumPanel(&window);
  panel->setGeometry(0, 0, w, h);
  panel->SetColoredSpectrums(coloured);
  panel->SetBackgroundImage(skinPicture(w, h));
  panel->SetupSpectrum();
  // Loud enough that every band is cut to the panel's height.
  std::vector<float> data(SpectrumBands::kValues, 50.0f);
  QImage target(w, h, QImage::Format_ARGB32_Premultiplied);
  panel->DrawSpectrum(SpectrumBands::kValues, data.data());  // the first tick lays out
  for (int warm = 0; warm < 10; ++warm) {
    data[warm] += 0.5f;
    panel->DrawSpectrum(SpectrumBands::kValues, data.data());
    panel->render(&target);
  }
  std::vector<double> total, draw;
  int drawn = 0;
  for (int frame = 0; frame < frames; ++frame) {
    // A new value in some band each frame: nothing is skipped.
    data[frame % 700] += 0.25f;
    QElapsedTimer clock;
    clock.start();
    drawn += panel->DrawSpectrum(SpectrumBands::kValues, data.data()) ? 1 : 0;
    const double drawn_ms = clock.nsecsElapsed() / 1e6;
    panel->render(&target);
    total.push_back(clock.nsecsElapsed() / 1e6);
    draw.push_back(drawn_ms);
  }
  bool full = true;
  for (int b = 0; b < panel->Bands(); ++b) full = full && panel->Peak(b) == h - 1;
  return {figures(total), figures(draw), drawn, full};
}

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication application(argc, argv);
  const int frames = argc > 1 ? std::max(1, std::atoi(argv[1])) : 500;
  struct Size {
    int w, h;
    double goal;
  };
  for (const Size& size : {Size{1920, 1080, 5.0}, Size{1447, 130, 1.0}}) {
    for (const bool coloured : {false, true}) {
      const Result r = measure(size.w, size.h, coloured, frames);
      std::printf("%d x %d, %d bars%s, %d of %d frames drawn, %s:\n", size.w, size.h, size.w / 8 * 8 / 15,
                  coloured ? ", coloured" : "", r.drawn, frames, r.fullBars ? "every bar full" : "NOT every bar full");
      std::printf("  DrawSpectrum + render: median %.3f ms, slowest %.3f ms (goal <= %.0f ms)\n", r.total.median,
                  r.total.slowest, size.goal);
      std::printf("  DrawSpectrum alone:    median %.3f ms, slowest %.3f ms\n", r.draw.median, r.draw.slowest);
    }
  }
  return 0;
}
