// Memory of a 100,000-song library: a generated Library.db is imported through
// the real import into a browse tree, once per browse layout (1-9), and the
// growth of the resident set is divided by the songs filed. Each layout runs in
// a child process of its own, so memory one layout freed cannot flatter the
// next. Also times removing 20,000 of the songs, as a refresh after a deleted
// folder does. A plain measuring tool: run it by hand; it fails when a layout
// costs more than 600 bytes a song.
//
//   browse_tree_memory_bench            every layout, one table
//   browse_tree_memory_bench <layout>   one layout (what each child runs)

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <random>

#include "controls/TBrowseTree.h"
#include "core/ProcessValues.h"
#include "library/BrowseTreeTarget.h"
#include "library/ImportState.h"
#include "library/LibraryFile.h"
#include "library/LibraryImport.h"
#include "tests/support/CountingSongStop.h"

namespace {
constexpr int kSongs = 100'000;
constexpr int kRemoved = 20'000;
// What a song may cost the library, the songs themselves included.
constexpr double kMaxBytesPerSong = 600;

// Lines with paths of about 55 characters; artists with one to three albums of
// one to eight tracks, so rows hold few songs and their cost shows; a handful
// of genres and years.
QByteArray generateLibrary() {
  std::mt19937 random(42);
  const char* words[] = {"Night", "Drive",  "Coast", "Lamps", "Silver", "River",  "Echo",   "Garden",
                         "Neon",  "Velvet", "Storm", "Paper", "Glass",  "Harbor", "Summer", "Ghost"};
  const char* genres[] = {"Pop", "Rock", "Jazz", "Dance", "Soul", "Folk"};
  auto word = [&] { return QString::fromLatin1(words[random() % 16]); };
  QByteArray out;
  out.reserve(kSongs * 160);
  int song = 0;
  for (int artist = 0; song < kSongs; ++artist) {
    const QString artistName = word() + QStringLiteral(" ") + QString::number(artist);
    const QString root = artist % 3 == 0 ? QStringLiteral("/srv/Pop") : QStringLiteral("/home/jb/Music");
    const int albums = 1 + int(random() % 3);
    for (int album = 0; album < albums && song < kSongs; ++album) {
      const QString albumName = word() + QStringLiteral(" ") + QString::number(artist * 3 + album);
      const int tracks = 1 + int(random() % 8);
      for (int track = 1; track <= tracks && song < kSongs; ++track, ++song) {
        const QString title = word() + QStringLiteral(" ") + word();
        const QString path = root + u'/' + artistName + u'/' + albumName + u'/' +
                             QStringLiteral("%1 %2.mp3").arg(track, 2, 10, QChar(u'0')).arg(title);
        const QString line = QStringList{title,
                                         artistName,
                                         albumName,
                                         path,
                                         QString::fromLatin1(genres[artist % 6]),
                                         QString::number(1970 + artist % 50),
                                         QString::number(track),
                                         QString::number(song % 6),
                                         QString::number(120 + song % 300),
                                         QString::number(song % 4 ? 20000 + song % 12000 : -1)}
                                 .join(QStringLiteral("}|{"));
        out += line.toUtf8();
        out += "\r\n";
      }
    }
  }
  return out;
}

long residentKb() {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& line : status.readAll().split('\n')) {
    if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').value(0).toLong();
  }
  return 0;
}

int measureLayout(int layout) {
  QTemporaryDir dir;
  DATADIR = dir.path();
  {
    QFile file(LibraryFile::DatabasePath());
    if (!file.open(QIODevice::WriteOnly)) return 1;
    file.write(generateLibrary());
  }
  LibraryImportInput input;
  input.rootPaths = {QStringLiteral("/home/jb/Music"), QStringLiteral("/srv/Pop")};
  input.rootNames = {QStringLiteral("Music"), QStringLiteral("Pop")};
  input.rowCaptions = {QStringLiteral("All"), QStringLiteral("Music"), QStringLiteral("Pop")};
  input.sortMode = layout;

  ImportState state;
  TBrowseTree tree;
  BrowseTreeTarget target(tree);
  const long before = residentKb();
  CountingSongStop songStop;
  LibraryImport importer(state, target, songStop);
  importer.ImportLibrary(input);
  // The browser shows its checked roots in "All".
  for (int index = 1; index < tree.GetLibraries().Count(); ++index) tree.ShowSubLibrary(index, true);
  const long after = residentKb();
  const int songs = tree.GetAllSongs().size();

  // Every fifth song goes.
  std::vector<TSongPtr> doomed;
  for (int i = 0; i < songs; i += songs / kRemoved) doomed.push_back(tree.GetAllSongs().at(i));
  QElapsedTimer timer;
  timer.start();
  for (const TSongPtr& song : doomed) tree.RemoveSong(song, true);
  const double removeMs = timer.nsecsElapsed() / 1e6;
  int rows = 0;
  for (const auto& library : tree.GetLibraries()) rows += library.object->Items.Count();
  const double bytesPerSong = songs ? (after - before) * 1024.0 / songs : 0.0;
  std::printf("%6d %8d %8d %10.0f %12.1f %8d%s\n", layout, songs, rows, bytesPerSong, removeMs,
              int(tree.GetAllSongs().size()), bytesPerSong > kMaxBytesPerSong ? "  over the limit" : "");
  std::fflush(stdout);
  return songs == kSongs && bytesPerSong <= kMaxBytesPerSong ? 0 : 1;
}
}  // namespace

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  if (argc > 1) return measureLayout(QString::fromLocal8Bit(argv[1]).toInt());
  std::printf("layout    songs     rows bytes/song  remove 20k ms     left\n");
  std::fflush(stdout);
  int failures = 0;
  for (int layout = 1; layout <= 9; ++layout) {
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.start(QCoreApplication::applicationFilePath(), {QString::number(layout)});
    child.waitForFinished(-1);
    if (child.exitCode() != 0) ++failures;
  }
  return failures == 0 ? 0 : 1;
}
