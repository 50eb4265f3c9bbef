// The saved queue through the running window: restored by the tick that ends the import, written
// again at clean-up.

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include "controls/TQuivLibraryControl.h"
#include "core/ProcessValues.h"
#include "core/TPropertyStorage.h"
#include "core/TQuivFactory.h"
#include "library/ImportState.h"
#include "library/MainLibrary.h"
#include "library/TPlaylistManagerForm.h"
#include "mainwindow/TMainForm.h"
#include "platform/files/SavedFile.h"
#include "platform/log/Log.h"
#include "playback/Player.h"
#include "playback/TMyQueue.h"
#include "tests/app/MainWindowFixture.h"
#include "tests/app/PlayerFolders.h"
#include "tests/support/TestEnvironment.h"

namespace {

// TearDown clears the write limit set through a static SavedFile call, so a limit left by one test
// can't cut short the file writes of the next.
class SavedQueueWindow : public MainWindowFixture {
 protected:
  void TearDown() override {
    SavedFile::FailAfterBytesForTest(-1);
    MainWindowFixture::TearDown();
  }

  // One song's record in the saved queue: path, artist, title, length and album, each ended by
  // CRLF. The tests compare the file byte for byte, so these values have to agree with the
  // library's record of the song.
  static QByteArray queueLine(const QString& song) {
    return (song + "\r\nZefra\r\nAlive\r\n03:00\r\nGold\r\n").toUtf8();
  }
};

TEST_F(SavedQueueWindow, TheImportTickRestoresTheQueueAndCleanUpSavesIt) {
  QTemporaryDir music;
  const QString song = music.filePath("Zefra/b.mp3");
  QDir().mkpath(music.filePath("Zefra"));
  writeFileBytes(song, "");
  writeMusicRoots({{QStringLiteral("Music"), music.path()}});
  // The library holds the length in seconds and the queue file as minutes and seconds: 180 here is
  // the 03:00 in the file written at clean-up.
  writeFileBytes(settings.data.file("Library.db"),
                 ("Alive}|{Zefra}|{Gold}|{" + song + "}|{Dance}|{2004}|{1}|{0}|{180}|{-1\r\n").toUtf8());
  const QString queueFile = settings.data.file("queue.qvp");
  writeFileBytes(queueFile, (song + "\r\nZefra\r\nAlive\r\n03:00\r\nGold\r\n").toUtf8());

  TMainForm form;
  // The import ends only once the event loop runs, in the qWaitFor below, so the check right after
  // this call still finds the file.
  form.FormShow();
  EXPECT_TRUE(QFileInfo::exists(queueFile)) << "nothing is restored before the import has ended";
  // The end of the import runs the tick at once.
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return form.Library().State().Value() == ImportState::kApplicationReady; }, 5000));

  // The restore takes the file away. What is read after CleanUp was therefore written by it and is
  // not the file from the start.
  EXPECT_FALSE(QFileInfo::exists(queueFile));
  form.Player().Queue().LockSongs();
  ASSERT_EQ(form.Player().Queue().GetQueueCount(), 1);
  EXPECT_EQ(form.Player().Queue().GetQueuedSong(0), form.libraryControl()->Tree().GetSong(song))
      << "the library's own song";
  form.Player().Queue().UnlockSongs();

  form.CleanUp();
  EXPECT_EQ(readFileBytes(queueFile), (song + "\r\nZefra\r\nAlive\r\n03:00\r\nGold\r\n").toUtf8());
}

// FormShow is never called, so no import runs and nothing is restored. The queue is empty at
// CleanUp, and writing that empty queue would lose the saved one.
TEST_F(SavedQueueWindow, AnExitBeforeTheRestoreKeepsTheSavedQueue) {
  const QString queueFile = settings.data.file("queue.qvp");
  writeFileBytes(queueFile, "/music/a.mp3\r\n");
  {
    TMainForm form;
    form.CleanUp();
  }
  EXPECT_EQ(readFileBytes(queueFile), "/music/a.mp3\r\n");
}

// A full disk at the exit: the queue file saved before (at the last exit, or
// during this run) stays whole, and the log says which file was not saved.
TEST_F(SavedQueueWindow, AFailedSaveAtTheExitKeepsTheOldFileAndLogsIt) {
  const struct {
    const char* name;
    // When false, the restore has already taken queue.qvp away, so the failed save must also end
    // with the old file back under its name. When true, saveQueue has written it again before the
    // failure.
    bool savedDuringTheRun;  // else the file is the one restored at the start
    // A record is its path plus 29 bytes, so a limit of 20 is reached before even the first song
    // is written whole.
    qint64 failAfterBytes;
  } cases[] = {{"restored, nothing written", false, 0},
               {"restored, half written", false, 20},
               {"saved in the run, nothing written", true, 0},
               {"saved in the run, half written", true, 20}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Process-wide state from the pass before is reset here: the closing flag, the write limit and
    // the log, whose old "Unable to save" line would satisfy the check below.
    ApplicationClosing = false;
    SavedFile::FailAfterBytesForTest(-1);
    Log::memory().clear();
    QTemporaryDir music;
    const QStringList songs = writeOneRootLibrary(music, {QStringLiteral("a.mp3"), QStringLiteral("b.mp3")});
    const QString queueFile = settings.data.file("queue.qvp");
    writeFileBytes(queueFile, queueLine(songs[0]));
    {
      TMainForm form;
      form.FormShow();
      ASSERT_TRUE(QTest::qWaitFor(
          [&] { return form.Library().State().Value() == ImportState::kApplicationReady; }, 5000));
      form.Player().Queue().LockSongs();
      ASSERT_EQ(form.Player().Queue().GetQueueCount(), 1);
      form.Player().Queue().UnlockSongs();
      if (c.savedDuringTheRun) {
        GetFactory()->GetPlaylistManagerForm()->saveQueue();
        ASSERT_EQ(readFileBytes(queueFile), queueLine(songs[0]));
      }
      form.Player().Queue().LockSongs();
      // The queue now differs from the file, which holds songs[0] alone. Without this second song
      // a save that went through would leave the same bytes as one that failed.
      form.Player().Queue().AddSongToQueue(form.libraryControl()->Tree().GetSong(songs[1]), false, true);
      form.Player().Queue().UnlockSongs();
      // The limit is set only after the set-up files and saveQueue are written, so it meets the
      // exit's save alone, and it is lifted before the form is destroyed.
      SavedFile::FailAfterBytesForTest(c.failAfterBytes);
      form.CleanUp();
      SavedFile::FailAfterBytesForTest(-1);
    }
    EXPECT_EQ(readFileBytes(queueFile).toStdString(), queueLine(songs[0]).toStdString());
    EXPECT_TRUE(Log::memory().toText().contains(QStringLiteral("Unable to save <%1>").arg(queueFile)))
        << Log::memory().toText().toStdString();
    // The pattern also matches names with something added before or after the usual ending, so a
    // leftover copy shows up in the joined list.
    const QStringList left = QDir(settings.data.path()).entryList({QStringLiteral("*.qvp*")}, QDir::Files);
    EXPECT_EQ(left.join(QLatin1Char(' ')).toStdString(), "queue.qvp")
        << "no temporary or restored copy is left behind";
    // The next pass starts without a queue file and with new factory forms. The factory goes only
    // after the main window has been destroyed at the end of the block above.
    QFile::remove(queueFile);
    DeleteFactory();
  }
}

}  // namespace
