// From a song chosen in the song list to its cover shown in the browse cover
// window, on the real main window at 1920 x 1080 with the shipped skin: the
// cover is read from the album's 600 x 600 folder picture (in the system's
// file cache after the first pick), handed to the window, the window placed
// and painted. A plain timing tool: run it by hand from build/bench, it prints
// the median and the worst of 100 picks against one frame at 60 Hz.

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "bench/HeadlessWindowBench.h"
#include "controls/TImagePanel.h"
#include "core/OptionCaptions.h"
#include "core/OptionFlags.h"
#include "core/TQuivFactory.h"
#include "core/TSong.h"
#include "mainwindow/TCoverForm.h"
#include "mainwindow/TMainForm.h"
#include "mainwindow/WindowParking.h"
#include "platform/log/Log.h"

int main(int argc, char** argv) {
  HeadlessWindowBench environment(argc, argv);
  QTemporaryDir music;
  QDir().mkpath(music.filePath(QStringLiteral("Album")));
  // A photograph-like picture: noise over a gradient, which JPEG cannot
  // squeeze into nothing the way it does a flat colour.
  QImage cover(600, 600, QImage::Format_RGB32);
  QRandomGenerator noise(42);
  for (int y = 0; y < cover.height(); ++y) {
    for (int x = 0; x < cover.width(); ++x) {
      const int grain = int(noise.bounded(64));
      cover.setPixel(x, y, qRgb((x * 255 / 600 + grain) % 256, (y * 255 / 600 + grain) % 256, grain * 3));
    }
  }
  if (!cover.save(music.filePath(QStringLiteral("Album/folder.jpg")), "JPG")) return 1;

  constexpr int kPicks = 100;
  std::vector<TSongPtr> songs;
  for (int i = 0; i < kPicks; ++i) {
    songs.push_back(std::make_shared<TSong>(QStringLiteral("Song %1").arg(i), QStringLiteral("Artist"), QString(),
                                            music.filePath(QStringLiteral("Album/%1.mp3").arg(i)), QString(),
                                            QString(), QString(), QStringLiteral("Pop"), 2, 3));
  }

  TMainForm form;
  form.LoadSkin(QStringLiteral("The Qorvane.zip"));
  form.ShowMainWindow();
  OptionFlags::setProperty(OptionCaption::kShowCoverImages, true);
  TCoverForm* window = GetFactory()->GetCoverForm();

  std::vector<double> times;
  for (const TSongPtr& song : songs) {
    WindowParking::Park(window);
    QElapsedTimer timer;
    timer.start();
    form.DisplayCover(song, 0);
    window->repaint();
    times.push_back(timer.nsecsElapsed() / 1e6);
    Log::memory().clear();
  }
  if (WindowParking::IsParked(window) || window->CoverImage()->Picture().isNull()) {
    std::fprintf(stderr, "the cover was not shown\n");
    return 1;
  }
  std::sort(times.begin(), times.end());
  std::printf("song-list pick to browse cover shown (600 x 600 folder picture): median %.2f ms, worst %.2f ms "
              "(%d picks; one frame at 60 Hz is 16.7 ms)\n",
              times[times.size() / 2], times.back(), kPicks);
  form.CleanUp();
  return 0;
}
