// Resolves a playlist of 10,000 lines against a library of 100,000 songs, the
// library's songs found through the browse tree's file-name index, and prints
// the time. Run by hand: build/bench/playlist_resolve_bench

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>

#include "controls/TBrowseTree.h"
#include "core/ProcessValues.h"
#include "core/TSong.h"
#include "library/BrowseTreeTarget.h"
#include "library/DetachedPlaylistPartners.h"
#include "library/PlaylistLines.h"
#include "library/TPlaylistManagerForm.h"

// Builds a browse tree of generated songs, writes every tenth one as a line of a playlist file in
// a temporary directory, and has the playlist form read that file back three times. The form
// reaches the songs through a small partner object that passes each path to the tree's lookup. One
// lookup must come before the timed runs, so that they measure resolving alone.
int main(int argc, char** argv) {
  // Set before QApplication is constructed, because Qt chooses its platform plugin there.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QTemporaryDir data;
  DATADIR = data.path();
  qputenv("QORVANE_DATA_DIR", data.path().toUtf8());

  // The first root is a string prefix of the second, yet every song lies under the second, so
  // matching roots by bare prefix would confuse the two.
  const QStringList rootPaths = {QStringLiteral("/srv/Mus"), QStringLiteral("/srv/Music")};
  const QStringList rootNames = {QStringLiteral("Mus"), QStringLiteral("Music")};
  constexpr int kSongs = 100000;
  constexpr int kLines = 10000;

  TBrowseTree tree;
  BrowseTreeTarget target(tree);
  target.PrepareLayout(true, false, false);
  target.AddSubLibrary(QStringLiteral("Music"), -1);
  std::vector<TSongPtr> songs;
  songs.reserve(kSongs);
  target.BeginUpdate();
  for (int i = 0; i < kSongs; ++i) {
    // Ten songs share an album and a hundred an artist: song 12345 is in Album 1234 by Artist 123.
    const QString artist = QStringLiteral("Artist %1").arg(i / 100);
    const QString album = QStringLiteral("Album %1").arg(i / 10);
    const QString path = QStringLiteral("/srv/Music/%1/%2/%3 Song.mp3").arg(artist, album).arg(i);
    songs.push_back(std::make_shared<TSong>(QStringLiteral("Song %1").arg(i), artist, album, path,
                                            QStringLiteral("Rock"), QStringLiteral("2001"),
                                            QStringLiteral("1"), QStringLiteral("Music"), 200, 0));
    target.AddSong(QStringLiteral("Music"), artist, songs.back(), false);
  }
  target.EndUpdate();

  QStringList lines;
  for (int i = 0; i < kLines; ++i) {
    const TSongPtr& song = songs[size_t(i) * (kSongs / kLines) + 7];
    lines << PlaylistLines::LineFor(song->GetFileName(), song->GetCategory(), rootPaths, rootNames);
  }
  const QString file = data.path() + QStringLiteral("/bench.qvp");
  QFile out(file);
  out.open(QIODevice::WriteOnly);
  out.write(PlaylistLines::Write(lines));
  out.close();

  // The library's songs by file name; no queue, nothing plays.
  struct LibraryOnly : DetachedPlaylistPartners {
    // These are references, so the tree target and both lists must outlive this object.
    BrowseTreeTarget& target;
    const QStringList& paths;
    const QStringList& names;
    LibraryOnly(BrowseTreeTarget& t, const QStringList& p, const QStringList& n)
        : target(t), paths(p), names(n) {}
    TSongPtr LibrarySong(const QString& path) override { return target.GetSong(path); }
    QStringList RootPaths() override { return paths; }
    QStringList RootNames() override { return names; }
  } partners(target, rootPaths, rootNames);
  TPlaylistManagerForm form;
  form.SetPartners(partners);

  // The index is built once per library, not per playlist: timed apart.
  QElapsedTimer indexTimer;
  indexTimer.start();
  // No song has this path; the lookup is made only to trigger the index build, which would
  // otherwise fall into run 0.
  target.GetSong(QStringLiteral("/no/such/song.mp3"));
  std::printf("file-name index of %d songs built in %.1f ms\n", kSongs, indexTimer.nsecsElapsed() / 1e6);
  for (int run = 0; run < 3; ++run) {
    QElapsedTimer timer;
    timer.start();
    const QList<TSongPtr> resolved = form.GetPlaylist(file, false);
    // Read before printing, so that console output is not counted.
    const qint64 ns = timer.nsecsElapsed();
    std::printf("run %d: %lld songs of %d lines resolved against %d in %.1f ms\n", run,
                static_cast<long long>(resolved.size()), kLines, kSongs, ns / 1e6);
  }
  return 0;
}
