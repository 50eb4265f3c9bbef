// A 640 x 1000 list control: the time to compose all nine cached bitmaps from
// the skin pieces, and the time of one paint from them (background, frame,
// rows, overlay), which scales no picture.

#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "tests/controls/ListSkinFixture.h"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 1000;
constexpr int kRounds = 200;

double medianMs(std::vector<qint64>& nanoseconds) {
  std::sort(nanoseconds.begin(), nanoseconds.end());
  return double(nanoseconds[nanoseconds.size() / 2]) / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
  QApplication application(argc, argv);

  QWidget window;  // outlives the control it takes in below
  window.resize(kWidth, kHeight);
  // Without a parent the control composes but never paints, so composing is
  // measured alone.
  SkinnedListControl control;
  control.setGeometry(0, 0, kWidth, kHeight);
  control.SetTitle(QStringLiteral("Queue"));
  skin::apply(control);
  control.SetPictureOverlay(skin::overlay());
  control.MakeDrawingResources();
  const QImage background = skin::solid(1920, 1080, skin::kBackground);

  std::vector<qint64> compose;
  QElapsedTimer timer;
  for (int round = 0; round < kRounds; ++round) {
    for (int i = 0; i < kCachedBitmapCount; ++i) control.DropCachedBitmap(TCachedBitmap(i));
    timer.start();
    control.SetBackgroundImage(background);
    control.PrepareBitmaps();
    compose.push_back(timer.nsecsElapsed());
  }
  for (int i = 0; i < kCachedBitmapCount; ++i) {
    if (control.CachedBitmap(TCachedBitmap(i)) == nullptr) std::printf("cached bitmap %d missing\n", i);
  }

  control.setParent(&window);
  control.setGeometry(0, 0, kWidth, kHeight);
  control.PrepareBitmaps();  // the move into the window dropped them
  std::vector<qint64> paint;
  for (int round = 0; round < kRounds; ++round) {
    timer.start();
    control.Paint();
    paint.push_back(timer.nsecsElapsed());
  }

  std::printf("%d x %d list control, median of %d rounds\n", kWidth, kHeight, kRounds);
  std::printf("compose all nine cached bitmaps: %.3f ms\n", medianMs(compose));
  std::printf("one paint from the cache:        %.3f ms\n", medianMs(paint));
  return 0;
}
