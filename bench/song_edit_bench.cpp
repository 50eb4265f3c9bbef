// The song editing commands on the real main window over a library of 100,000
// songs: a single-song tag edit from the editor's OK to the edited row shown
// (goal under 500 ms), and "Delete all" of an album of 1,000 songs from the
// box's Yes to the end of the command (goal under 1 s, one library write).
// The parts of each are timed alone afterwards on the same library: the tag
// write, the re-filing, the sort, the library file and the selection.
// A plain timing tool: run it by hand from build/bench.
//
// Usage: song_edit_bench [library songs, default 100000] [album songs to delete, default 1000]

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

#include "bench/HeadlessWindowBench.h"
#include "controls/TQuivLibraryControl.h"
#include "controls/TQuivSongControl.h"
#include "library/BrowseTreeTarget.h"
#include "library/LibraryCategories.h"
#include "library/LibraryEdits.h"
#include "library/LibraryExport.h"
#include "library/MainLibrary.h"
#include "library/SongEditCommands.h"
#include "library/TagAccess.h"
#include "mainwindow/TMainForm.h"
#include "platform/files/SavedFile.h"
#include "platform/log/Log.h"
#include "tests/support/AudioFixtures.h"

namespace {

double msSince(const QElapsedTimer& timer) { return double(timer.nsecsElapsed()) / 1e6; }

QByteArray line(const QString& title, const QString& artist, const QString& album, const QString& path) {
  return (title + QStringLiteral("}|{") + artist + QStringLiteral("}|{") + album + QStringLiteral("}|{") + path +
          QStringLiteral("}|{Pop}|{2004}|{1}|{0}|{200}|{-1\r\n"))
      .toUtf8();
}

// Answers the next modal window once: the handler gets it and the time of the answer.
class Answer {
 public:
  template <typename Handler>
  explicit Answer(Handler handler) {
    QObject::connect(&timer_, &QTimer::timeout, [this, handler] {
      QWidget* modal = QApplication::activeModalWidget();
      if (!modal || done_) return;
      done_ = true;
      clock.start();
      handler(modal);
    });
    timer_.start(0);
  }
  QElapsedTimer clock;

 private:
  QTimer timer_;
  bool done_ = false;
};

bool waitFor(TMainForm& form) {
  QElapsedTimer timer;
  timer.start();
  while (form.Library().ImportThread() != nullptr) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    if (timer.elapsed() > 120000) return false;
  }
  return true;
}

TSongPtr choose(TMainForm& form, const QString& path) {
  const TSongPtr song = form.libraryControl()->Tree().GetSong(path);
  if (!song) return nullptr;
  form.libraryControl()->Tree().SelectSong(song);
  form.songControl()->MarkSong(song);
  return form.songControl()->GetSelectedSong();
}

int exportsLogged() { return int(Log::memory().toText().count(QStringLiteral("ExportLibrary: Done"))); }

}  // namespace

int main(int argc, char** argv) {
  HeadlessWindowBench environment(argc, argv);
  const int librarySongs = argc > 1 ? std::max(2000, std::atoi(argv[1])) : 100000;
  const int albumSongs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 1000;

  // The library file: many artists of ten-song albums, one real tagged song to
  // edit, and an album of real (small) files to delete.
  QTemporaryDir music;
  QDir().mkpath(music.filePath(QStringLiteral("Edit")));
  QDir().mkpath(music.filePath(QStringLiteral("Mass")));
  const QString edited = music.filePath(QStringLiteral("Edit/Song.mp3"));
  SavedFile::Save(edited, fixtures::makeMp3(3));
  QByteArray library = line(QStringLiteral("Song"), QStringLiteral("Edit"), QStringLiteral("One"), edited);
  QStringList albumPaths;
  for (int i = 0; i < albumSongs; ++i) {
    const QString path = music.filePath(QStringLiteral("Mass/%1.mp3").arg(i, 4, 10, QLatin1Char('0')));
    SavedFile::Save(path, QByteArray("ID3"));
    albumPaths << path;
    library += line(QStringLiteral("Mass %1").arg(i), QStringLiteral("Mass"), QStringLiteral("Thousand"), path);
  }
  for (int i = albumSongs + 1; i < librarySongs; ++i) {
    library += line(QStringLiteral("Title %1").arg(i), QStringLiteral("Artist %1").arg(i / 10),
                    QStringLiteral("Album %1").arg(i / 10), music.filePath(QStringLiteral("x/%1.mp3").arg(i)));
  }
  SavedFile::Save(DATADIR + QStringLiteral("/Library.db"), library);
  TPropertyStorage::WriteString(QStringLiteral("MusicRoots"), QStringLiteral("Count"), QStringLiteral("2"));
  TPropertyStorage::WriteString(QStringLiteral("MusicRoots"), QStringLiteral("Name_0"), QStringLiteral("All"));
  TPropertyStorage::WriteString(QStringLiteral("MusicRoots"), QStringLiteral("Name_1"), QStringLiteral("Music"));
  TPropertyStorage::WriteString(QStringLiteral("MusicRoots"), QStringLiteral("Path_1"), music.path());

  TMainForm form;
  form.FormShow();
  form.DisableSecondTimer();
  if (!waitFor(form)) return 1;
  form.secondTimerTimer();
  form.DisableSecondTimer();
  const int held = form.libraryControl()->Tree().GetTotalSongCount();
  std::printf("library: %d songs\n", held);

  // --- A single-song tag edit ----------------------------------------------------------
  const TSongPtr song = choose(form, edited);
  if (!song) return 2;
  double editMs = 0;
  {
    Answer ok([](QWidget* editor) {
      editor->findChild<QLineEdit*>(QStringLiteral("TitleEdit"))->setText(QStringLiteral("Sunrise"));
      editor->findChild<QAbstractButton*>(QStringLiteral("StoreTagsButton"))->click();
    });
    form.menuChangeID3TagsClick();
    editMs = msSince(ok.clock);
  }
  if (song->GetTitle() != QStringLiteral("Sunrise") || form.songControl()->GetSelectedSong() != song) return 3;
  std::printf("tag edit, OK to the row shown: %.1f ms (goal < 500 ms)\n", editMs);

  // Its parts, each alone.
  MainLibrary& main = form.Library();
  QElapsedTimer part;
  part.start();
  TagEdit retitle;
  retitle.title = QStringLiteral("Sunset");
  WriteEditedTags(*song, retitle);
  std::printf("  tag write into the file: %.1f ms\n", msSince(part));
  QString category, subCategory;
  GetCategories(7, category, subCategory, *song);
  part.start();
  main.Edits().MoveSong(category, subCategory, song);
  std::printf("  filed again: %.1f ms\n", msSince(part));
  part.start();
  main.Target().SortLibrary();
  std::printf("  library sorted: %.1f ms\n", msSince(part));
  part.start();
  LibraryExport::ExportLibrary(main.Target(), main.State());
  std::printf("  library file written: %.1f ms\n", msSince(part));
  part.start();
  form.SelectSong(song);
  std::printf("  row selected and shown: %.1f ms\n", msSince(part));

  // --- Delete all of an album ----------------------------------------------------------
  if (!choose(form, albumPaths.first())) return 4;
  const int exportsBefore = exportsLogged();
  double deleteMs = 0;
  {
    Answer yes([](QWidget* box) {
      if (auto* message = qobject_cast<QMessageBox*>(box)) message->button(QMessageBox::Yes)->click();
    });
    form.Deleteall1Click();
    deleteMs = msSince(yes.clock);
  }
  int left = 0;
  for (const QString& path : albumPaths) left += QFile::exists(path) ? 1 : 0;
  std::printf("Delete all of %d songs, Yes to done: %.1f ms (goal < 1000 ms), library writes: %d, files left: %d\n",
              albumSongs, deleteMs, exportsLogged() - exportsBefore, left);
  std::printf("library now: %d songs\n", form.libraryControl()->Tree().GetTotalSongCount());
  form.CleanUp();
  return 0;
}
