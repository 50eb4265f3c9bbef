// Loading the shipped skin "The Qorvane.zip" for a 1920 x 1080 client: the
// archive opened, the layout and every picture read and decoded, and the
// background stretched to the client once. A plain timing tool: run it by
// hand from build/bench, it prints milliseconds.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPainter>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

#include "core/TPropertyStorage.h"
#include "mainwindow/skin/CustomGraphicsSwitch.h"
#include "mainwindow/skin/SkinArchives.h"
#include "controls/SkinBackground.h"
#include "mainwindow/skin/SkinLoader.h"
#include "mainwindow/skin/SkinTarget.h"

namespace {

class NoCustomGraphics : public CustomGraphicsSwitch {
 public:
  bool CustomGraphicsOn() const override { return false; }
};

// The window as the load sees it: the background stretched once per load and
// every picture the layout, icon bars and lists take from the skin decoded.
struct BenchWindow : SkinTarget {
  BenchWindow(SkinArchives& archives, QSize client) : archives(archives), client(client) {}

  bool Windowed() const override { return false; }
  void RemoveSkinButtons() override {}
  void HideMovableComponents() override {}
  void ShowMovableComponents() override {}
  void SetListsUpdating(bool) override {}
  bool PlaylistFillRunning() override { return false; }
  void StopPlaylistFill() override {}
  void RestartPlaylistFill() override {}
  bool Confirm(const QString&) override { return true; }
  QString Translate(const QString& text) override { return text; }
  void SetBackgroundPicture(const QImage& picture) override { background.SetPicture(picture); }
  void SetBackgroundImage(const QImage& image) override { pictures += !image.isNull(); }
  void SetRadioBars(const QImage&, const QImage&) override {}
  void SetInfoImage() override {}
  QSize ClientSize() const override { return client; }
  void SetIconSizes(int, int) override {}
  void LoadAndSetupPositions(const IniDocument&) override {}
  void LoadAndSetupFonts() override {}
  void SetupScreen() override {}
  void LoadAndSetupLibraryGraphics() override {
    for (const QString& name : archives.Skin().MemberNames()) {
      if (name.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive) &&
          name != QStringLiteral("BackGround.png")) {
        pictures += !archives.LoadImage(name).isNull();
      }
    }
  }
  void SetDialogBackgrounds(const QImage&, const QImage&, const QImage&) override {}
  void SetupIconBars() override { finished = true; }
  void Repaint() override {
    QImage window(client, QImage::Format_RGB32);
    QPainter painter(&window);
    background.Paint(painter, client, Qt::black);
  }

  SkinArchives& archives;
  const QSize client;
  SkinBackground background;
  bool finished = false;
  int pictures = 0;
};

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  const QString appDir = QCoreApplication::applicationDirPath() + QStringLiteral("/../bin");
  QTemporaryDir data;
  TPropertyStorage settings(data.filePath(QStringLiteral("TheQorvane.ini")));
  const QSize client(1920, 1080);

  constexpr int kRuns = 15;
  std::vector<double> times;
  std::vector<double> cpuTimes;
  for (int run = 0; run < kRuns; ++run) {
    QElapsedTimer timer;
    timer.start();
    const std::clock_t cpuStart = std::clock();
    const NoCustomGraphics noCustom;
    SkinArchives archives(data.path(), noCustom);
    archives.OpenIcons(appDir + QStringLiteral("/Icons.zip"));
    BenchWindow window(archives, client);
    SkinLoader loader(archives, window, appDir, data.path());
    loader.Load(QStringLiteral("The Qorvane.zip"));
    times.push_back(timer.nsecsElapsed() / 1e6);
    cpuTimes.push_back(1000.0 * double(std::clock() - cpuStart) / CLOCKS_PER_SEC);
    if (!window.finished || window.pictures < 30) {
      std::fprintf(stderr, "skin load did not finish (%d pictures); is %s built?\n", window.pictures,
                   qPrintable(appDir));
      return 1;
    }
  }
  std::sort(times.begin(), times.end());
  std::sort(cpuTimes.begin(), cpuTimes.end());
  // CPU time as well: on a busy machine the wall clock also counts waiting.
  std::printf(
      "skin load, 1920x1080 client: median %.1f ms, min %.1f ms, max %.1f ms wall; median %.1f ms CPU (%d "
      "runs)\n",
      times[times.size() / 2], times.front(), times.back(), cpuTimes[cpuTimes.size() / 2], kRuns);
  return 0;
}
