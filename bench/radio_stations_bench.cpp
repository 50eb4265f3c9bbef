// The station tree at start-up: both station lists read and the tree built and sorted, as the
// main window's first showing does it, for 2,000 stations in 40 groups (1,500 shipped, 500 of the
// user's, half of those joining shipped groups). Goal: under 200 ms. Median and slowest of
// several rounds.
//
// Usage: radio_stations_bench [stations, default 2000] [groups, default 40] [rounds, default 7]

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "mainwindow/RadioStationsFile.h"
#include "mainwindow/radio/RadioStationTree.h"

namespace {

void writeList(const QString& path, const QByteArray& text) {
  QDir().mkpath(QFileInfo(path).path());
  QFile file(path);
  file.open(QIODevice::WriteOnly);
  file.write(text);
}

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication application(argc, argv);
  const int stationCount = argc > 1 ? std::max(1, std::atoi(argv[1])) : 2000;
  const int groupCount = argc > 2 ? std::max(1, std::atoi(argv[2])) : 40;
  const int rounds = argc > 3 ? std::max(1, std::atoi(argv[3])) : 7;
  QTemporaryDir app;
  QTemporaryDir data;
  const QString dataDir = QDir::cleanPath(data.path());

  // Shipped: three quarters of the stations; the user's list the rest, its groups named like every
  // other shipped group in lower case and new ones besides.
  QByteArray shipped;
  QByteArray user;
  const int shippedCount = stationCount * 3 / 4;
  for (int group = 0; group < groupCount; ++group) {
    shipped += "[Genre " + QByteArray::number(groupCount - group) + "]\r\n";
    user += (group % 2 ? "[genre " : "[Own ") + QByteArray::number(groupCount - group) + "]\r\n";
    for (int i = group; i < stationCount; i += groupCount) {
      const QByteArray name = "Station " + QByteArray::number((i * 7919) % stationCount);
      if (i < shippedCount)
        shipped += name + "=RadioStations/Genre/" + QByteArray::number(i) + ".pls\r\n";
      else
        user += name + '=' + dataDir.toUtf8() + "/Radiostations/Own/" + QByteArray::number(i) + ".pls\r\n";
    }
  }
  const QString shippedPath = app.filePath(QStringLiteral("configuration/RadioStations.ini"));
  const QString userPath = data.filePath(QStringLiteral("RadioStations.ini"));
  writeList(shippedPath, shipped);
  writeList(userPath, user);

  std::vector<double> ms;
  int nodes = 0;
  for (int round = 0; round < rounds; ++round) {
    QTreeWidget tree;
    RadioStationTree stations(tree, app.path(), dataDir);
    QElapsedTimer clock;
    clock.start();
    const auto shippedGroups = RadioStationsFile::Read(shippedPath, RadioStationsFile::ListKind::Shipped, dataDir);
    const auto userGroups = RadioStationsFile::Read(userPath, RadioStationsFile::ListKind::User, dataDir);
    stations.Build(shippedGroups, userGroups);
    ms.push_back(clock.nsecsElapsed() / 1e6);
    nodes = static_cast<int>(stations.Nodes().size());
  }
  std::sort(ms.begin(), ms.end());
  std::printf("%d stations in %d groups (%d tree nodes)\n", stationCount, groupCount, nodes);
  std::printf("Station lists read, tree built and sorted: median %.1f ms, slowest %.1f ms (goal < 200 ms)\n",
              ms[ms.size() / 2], ms.back());
  return 0;
}
