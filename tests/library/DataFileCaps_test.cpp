// Playlists, the saved queue and the library file at their size caps and past
// them: a file past its cap is refused with a log line and stays as it is,
// also through the save that would otherwise follow.

#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTemporaryDir>

#include "core/FileSizeCaps.h"
#include "library/ImportState.h"
#include "library/LibraryImport.h"
#include "library/TPlaylistManagerForm.h"
#include "platform/log/Log.h"
#include "tests/library/LibraryTestTarget.h"
#include "tests/playback/QueueFixture.h"
#include "tests/support/CountingSongStop.h"
#include "tests/support/TestEnvironment.h"

namespace {

// Writes text, then extends the file with a hole to size: a last "line" of
// zero bytes that names no song and costs no disk.
void writeSparse(const QString& path, const QByteArray& text, qint64 size) {
  writeFileBytes(path, text);
  ASSERT_EQ(::truncate(QFile::encodeName(path).constData(), size), 0);
}

// The first bytes of a file and its size, which is all a sparse file holds.
struct Kept {
  QByteArray start;
  qint64 size;
};
Kept keptOf(const QString& path, qint64 startBytes) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {{}, -1};
  return {file.read(startBytes), file.size()};
}

// A playlist manager with one library song and a real queue; dialogs answer
// what the test decides.
class PlaylistFileCap : public ::testing::Test,
                        public queuetest::QueueRig,
                        public PlaylistPartners,
                        public PlaylistDialogs {
 protected:
  void SetUp() override {
    songPath = roots.path() + QStringLiteral("/Music/a.mp3");
    QDir().mkpath(roots.path() + QStringLiteral("/Music"));
    writeFileBytes(songPath, "");
    song = std::make_shared<TSong>(QStringLiteral("a"), QStringLiteral("Artist"), QStringLiteral("Album"),
                                   songPath, QStringLiteral("Rock"), QStringLiteral("2001"),
                                   QStringLiteral("1"), QStringLiteral("Music"), 60, 0);
    form.SetPartners(*this);
    form.SetDialogs(*this);
  }

  TSongPtr LibrarySong(const QString& path) override { return path == songPath ? song : nullptr; }
  TSongPtr SongFromFile(const QString&) override { return nullptr; }
  QStringList RootPaths() override { return {roots.path() + QStringLiteral("/Music")}; }
  QStringList RootNames() override { return {QStringLiteral("Music")}; }
  int SongDuration(const TSongPtr& s) override { return s->GetDuration(); }
  PlaylistQueue* Queue() override { return queue; }
  void ShowMissingFileInfo(const TSongPtr&) override {}
  bool SomethingPlaying() override { return false; }
  void NextSong() override {}
  void StopRadio(bool) override {}
  QStringList PlayedFiles() override { return {}; }
  TRefreshForm* ProgressPanel() override { return nullptr; }
  QString ChoosePlaylistFile(const QString&) override { return chosenFile; }
  QString AskPlaylistName(const QString&, const QString&) override { return {}; }
  QString ChooseDeviceFolder(const QString&) override { return {}; }
  void Beep() override {}
  void Message(const QString&, const QString&, int) override { ++messages; }

  ScopedSettings settings;
  QTemporaryDir roots;
  QString songPath;
  TSongPtr song;
  TPlaylistManagerForm form;
  QString chosenFile;
  int messages = 0;
};

}  // namespace

// {the saved queue, restored then saved at exit; a playlist loaded with the
// Load button} x {at the cap, one byte over}.
TEST_F(PlaylistFileCap, AtTheCapTheSongIsReadAndOnePastItTheFileIsKept) {
  enum class Reader { SavedQueue, LoadButton };
  const struct {
    const char* name;
    Reader reader;
    qint64 size;
  } cases[] = {
      {"saved queue at the cap", Reader::SavedQueue, FileSizeCaps::kPlaylist},
      {"saved queue one byte over", Reader::SavedQueue, FileSizeCaps::kPlaylist + 1},
      {"playlist at the cap", Reader::LoadButton, FileSizeCaps::kPlaylist},
      {"playlist one byte over", Reader::LoadButton, FileSizeCaps::kPlaylist + 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const bool read = c.size <= FileSizeCaps::kPlaylist;
    const QByteArray text =
        c.reader == Reader::SavedQueue
            ? (songPath + QStringLiteral("\r\nArtist\r\na\r\n01:00\r\nAlbum\r\n")).toUtf8()
            : QByteArray("Music;;a.mp3\r\n");
    const QString path = c.reader == Reader::SavedQueue
                             ? TPlaylistManagerForm::QueueFile()
                             : TPlaylistManagerForm::PlaylistsFolder() + QStringLiteral("/Big.qvp");
    writeSparse(path, text, c.size);
    messages = 0;
    Log::memory().clear();
    form.clearPlayList();
    queue->LockSongs();
    queue->ClearQueue();
    queue->UnlockSongs();

    if (c.reader == Reader::SavedQueue) {
      form.loadQueue();
      EXPECT_EQ(queue->GetQueueCount(), read ? 1 : 0);
      form.saveQueue();  // as at exit
    } else {
      chosenFile = path;
      form.loadButtonClick(form.loadButton);
      EXPECT_EQ(form.Playlist().Count(), read ? 1 : 0);
    }

    const QString log = Log::memory().toText();
    const QString refusal =
        QStringLiteral("Unable to read <%1>: larger than %2 bytes").arg(path).arg(FileSizeCaps::kPlaylist);
    EXPECT_EQ(log.contains(refusal), !read) << qPrintable(log);
    EXPECT_EQ(messages, read ? 0 : 1) << "the operator is told the file could not be read";
    if (read) {
      if (c.reader == Reader::SavedQueue)
        EXPECT_EQ(readFileBytes(path), text) << "the exit saves the queue it restored";
      continue;
    }
    const Kept kept = keptOf(path, text.size());
    EXPECT_EQ(kept.size, c.size);
    EXPECT_EQ(kept.start, text);
    if (c.reader == Reader::SavedQueue)
      EXPECT_TRUE(log.contains(QStringLiteral("%1 was not read whole - kept as it is").arg(path)));
    QFile::remove(path);
  }
}

// Only the row past the cap: a library file at the cap would take 2 GiB of
// memory to read, more than a test may ask of the machine; the row one byte
// over is a sparse file, which is refused before anything is read.
TEST(LibraryFileCap, OneBytePastTheCapIsRefusedAndNoScanReplacesIt) {
  const QByteArray line =
      "Alive}|{Zefra}|{Gold}|{/m/pop/Zefra/Alive.mp3}|{Dance}|{2004}|{1}|{0}|{180}|{-1\r\n";
  for (const bool parsedAhead : {false, true}) {
    SCOPED_TRACE(parsedAhead ? "opened while the window is built" : "opened by the import");
    ScopedDataDir data;
    const QString path = data.file(QStringLiteral("Library.db"));
    writeSparse(path, line, FileSizeCaps::kLibrary + 1);
    ImportState state;
    RecordingTarget target;
    LibraryImportInput input;
    input.rootPaths = {QStringLiteral("/m/pop")};
    input.rootNames = {QStringLiteral("Pop")};
    input.rowCaptions = {QStringLiteral("All"), QStringLiteral("Pop")};
    input.libraryPath = path;
    Log::memory().clear();
    {
      CountingSongStop songStop;
      LibraryImport importer(state, target, songStop);
      if (parsedAhead) importer.ParseAhead(input);
      importer.ImportLibrary(input);
    }
    EXPECT_TRUE(Log::memory().toText().contains(
        QStringLiteral("ImportLibrary: Unable to read <%1>: larger than %2 bytes")
            .arg(path)
            .arg(FileSizeCaps::kLibrary)))
        << qPrintable(Log::memory().toText());
    EXPECT_TRUE(target.filed.empty());
    EXPECT_EQ(state.Value(), ImportState::kImportDone) << "no scan that would write a new library file";
    const Kept kept = keptOf(path, line.size());
    EXPECT_EQ(kept.size, FileSizeCaps::kLibrary + 1);
    EXPECT_EQ(kept.start, line);
  }
}
