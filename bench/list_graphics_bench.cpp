// The list pieces and the icon bars of the shipped skin and Icons.zip on the
// main window at 1920 x 1080: LoadAndSetupLibraryGraphics with the lists in
// update mode, as the skin load runs it, plus LoadIcons. A plain timing tool:
// run it by hand from build/bench, it prints milliseconds.

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "bench/HeadlessWindowBench.h"
#include "controls/TQuivIconBarControl.h"
#include "controls/TQuivLibraryControl.h"
#include "controls/TQuivSongControl.h"
#include "core/ProcessValues.h"
#include "core/TPropertyStorage.h"
#include "mainwindow/TMainForm.h"
#include "platform/log/Log.h"
#include "playback/TMyQueue.h"

int main(int argc, char** argv) {
  HeadlessWindowBench environment(argc, argv);

  TMainForm form;
  form.resize(1920, 1080);
  form.LoadSkin(QStringLiteral("The Qorvane.zip"));
  TQuivListControl* lists[] = {form.libraryControl(), form.songControl(), form.queue()};

  constexpr int kRuns = 25;
  std::vector<double> graphics, icons, both;
  for (int run = 0; run < kRuns; ++run) {
    for (TQuivListControl* list : lists) list->BeginUpdate();
    QElapsedTimer timer;
    timer.start();
    form.LoadAndSetupLibraryGraphics();
    const double graphicsMs = timer.nsecsElapsed() / 1e6;
    timer.restart();
    form.LoadIcons();
    const double iconsMs = timer.nsecsElapsed() / 1e6;
    for (TQuivListControl* list : lists) list->EndUpdate();
    graphics.push_back(graphicsMs);
    icons.push_back(iconsMs);
    both.push_back(graphicsMs + iconsMs);
    Log::memory().clear();
  }
  if (form.songControl()->PicturePreview().isNull() || form.commandBar()->GetQuivIconList().size() != 13 ||
      form.commandBar()->GetQuivIconList()[0].Image.isNull()) {
    std::fprintf(stderr, "pieces or icons missing; is %s built?\n", qPrintable(APPDIR));
    return 1;
  }
  for (auto* times : {&graphics, &icons, &both}) std::sort(times->begin(), times->end());
  std::printf(
      "LoadAndSetupLibraryGraphics + LoadIcons, shipped skin: median %.1f ms "
      "(pieces %.1f ms, icons %.1f ms), max %.1f ms (%d runs)\n",
      both[both.size() / 2], graphics[graphics.size() / 2], icons[icons.size() / 2], both.back(), kRuns);
  return 0;
}
