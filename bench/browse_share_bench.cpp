// Showing a filed sub-library of a million songs in an empty "All" (which then
// lists the sub-library's very rows), in the two shapes of a large library:
// albums of ten songs, and many folders of two or three songs; with a row an
// artist and with a row a folder. Prints the
// median wall and thread CPU time of the showing over a few rounds; the CPU
// time is the steadier figure on a busy machine.
// A plain timing tool: run it by hand ("browse_share_bench [songs] [rounds]").

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QString>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <memory>
#include <vector>

#include "controls/TBrowseTree.h"
#include "core/TSong.h"

namespace {

double threadCpuMs() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

struct Shape {
  const char* name;
  int songsPerFolder;  // about
};

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  const int songs = argc > 1 ? std::max(1, atoi(argv[1])) : 1000000;
  const int rounds = argc > 2 ? std::max(1, atoi(argv[2])) : 5;
  for (const Shape shape : {Shape{"albums of ten", 10}, Shape{"many folders", 3}})
  for (const bool subItems : {true, false}) {
    const int folders = std::max(1, songs * (shape.songsPerFolder == 10 ? 10 : 36) / 100);
    std::vector<double> wall, cpu;
    for (int round = 0; round < rounds; ++round) {
      TBrowseTree tree;
      tree.ShowSubItems = subItems;
      tree.AddSubLibrary(tree.AllText, -1);
      tree.AddSubLibrary(QStringLiteral("Music"), -1);
      tree.ShowSubLibrary(1, false);
      tree.BeginFiling(songs);
      std::vector<TSongPtr> run;
      for (int f = 0, next = 0; f < folders; ++f) {
        const int end = int(qint64(f + 1) * songs / folders);
        const QString artist = QStringLiteral("Artist %1").arg(f / 9, 5, 10, QLatin1Char('0'));
        const QString album = QStringLiteral("Album %1").arg(f, 6, 10, QLatin1Char('0'));
        for (; next < end; ++next) {
          run.push_back(std::make_shared<TSong>(QStringLiteral("Song %1").arg(next), artist, album,
                                                QStringLiteral("/m/%1/%2/%3.mp3").arg(artist, album).arg(next),
                                                QString(), QString(), QString(), QStringLiteral("Music"), 200, 0));
        }
        tree.FileSongs(artist, album, run);
        run.clear();
      }
      tree.EndFiling();
      tree.SortLibrary();
      QElapsedTimer timer;
      timer.start();
      const double cpuStart = threadCpuMs();
      tree.ShowSubLibrary(1, true);
      cpu.push_back(threadCpuMs() - cpuStart);
      wall.push_back(double(timer.nsecsElapsed()) / 1e6);
      if (tree.GetLibraries().Objects(0)->SongCount != songs) std::printf("  wrong count in All\n");
    }
    std::printf("%d songs, %s, %s: show in All median %.1f ms wall, %.1f ms CPU of %d rounds\n", songs, shape.name,
                subItems ? "a row an artist" : "a row a folder", median(wall), median(cpu), rounds);
  }
  return 0;
}
