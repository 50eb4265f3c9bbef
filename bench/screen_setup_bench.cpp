// The main window on a 1920 x 1080 client with a 100,000-song library:
// SetupScreen with the three lists repainted, and LoadAndSetupFonts with the
// shipped skin open. A plain timing tool: run it by hand from build/bench.

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "bench/HeadlessWindowBench.h"
#include "mainwindow/skin/WindowSkin.h"
#include "controls/TLibrary.h"
#include "controls/TQuivLibraryControl.h"
#include "controls/TQuivSongControl.h"
#include "core/ProcessValues.h"
#include "core/TPropertyStorage.h"
#include "core/TQuivFactory.h"
#include "mainwindow/TMainForm.h"
#include "playback/TMyQueue.h"
#include "settings/TSettingsForm.h"

namespace {

template <typename F>
double medianMs(int runs, const F& work) {
  std::vector<double> times;
  for (int run = 0; run < runs; ++run) {
    QElapsedTimer timer;
    timer.start();
    work();
    times.push_back(timer.nsecsElapsed() / 1e6);
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  HeadlessWindowBench environment(argc, argv);

  TMainForm form;
  form.resize(1920, 1080);
  form.LoadSkin(QStringLiteral("The Qorvane.zip"));
  TBrowseTree& tree = form.libraryControl()->Tree();
  tree.AddSubLibrary(QStringLiteral("All"), -1);
  for (int i = 0; i < 100000; ++i) {
    const QString album = QStringLiteral("Album %1").arg(i % 8000);
    const QString artist = QStringLiteral("Artist %1").arg(i % 500);
    tree.AddSong(album, artist,
                 std::make_shared<TSong>(QStringLiteral("Song %1").arg(i), artist, album,
                                         QStringLiteral("/music/%1.mp3").arg(i), QString(), QString(),
                                         QString(), QStringLiteral("Music"), 0, 0));
  }
  tree.SortLibrary();
  tree.SetSubLibrary(tree.GetLibraries().IndexOf(QStringLiteral("Music")));
  form.libraryControl()->ListChanged();
  form.show();
  form.grab();

  const int runs = 21;
  const double setup = medianMs(runs, [&] {
    form.Skin().SetupScreen();
    form.libraryControl()->grab();
    form.songControl()->grab();
    form.queue()->grab();
  });
  // Inside a skin load the lists, the settings dialog's previews among them, are in update mode
  // while the fonts are set.
  const TSettingsForm* dialog = GetFactory()->GetSettingsForm();
  const QList<TQuivListControl*> lists = {form.libraryControl(),  form.songControl(),
                                          form.queue(),           dialog->PreviewLibrary(),
                                          dialog->PreviewSongs(), dialog->PreviewQueue()};
  for (TQuivListControl* list : lists) list->BeginUpdate();
  QElapsedTimer first;
  first.start();
  form.Skin().LoadAndSetupFonts();
  const double fontsFirst = first.nsecsElapsed() / 1e6;
  const double fonts = medianMs(runs, [&] { form.Skin().LoadAndSetupFonts(); });
  // The end of the bracket composes the lists once, with the new fonts.
  QElapsedTimer end;
  end.start();
  for (TQuivListControl* list : lists) list->EndUpdate();
  const double endUpdate = end.nsecsElapsed() / 1e6;
  const double fontsOutside = medianMs(runs, [&] { form.Skin().LoadAndSetupFonts(); });
  std::printf("%d songs, client 1920 x 1080 (median of %d)\n", int(tree.GetAllSongs().size()), runs);
  std::printf("SetupScreen with the three lists repainted: %.3f ms\n", setup);
  std::printf("LoadAndSetupFonts, lists in update mode:    first call %.3f ms, later calls %.3f ms\n",
              fontsFirst, fonts);
  std::printf("EndUpdate of the six lists after it:        %.3f ms\n", endUpdate);
  std::printf("LoadAndSetupFonts, lists not updating:      %.3f ms\n", fontsOutside);
  return 0;
}
