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
#include "mainwindow/MainLibrary.h"
#include "mainwindow/TMainForm.h"
#include "platform/log/Log.h"
#include "playback/TMyQueue.h"
#include "tests/app/MainWindowFixture.h"
#include "tests/app/PlayerFolders.h"
#include "tests/support/TestEnvironment.h"

namespace {

class SavedQueueWindow : public MainWindowFixture {};

TEST_F(SavedQueueWindow, TheImportTickRestoresTheQueueAndCleanUpSavesIt) {
  QTemporaryDir music;
  const QString song = music.filePath("Zefra/b.mp3");
  QDir().mkpath(music.filePath("Zefra"));
  writeFileBytes(song, "");
  TPropertyStorage::WriteString("MusicRoots", "Count", "2");
  TPropertyStorage::WriteString("MusicRoots", "Name_0", "All");
  TPropertyStorage::WriteString("MusicRoots", "Name_1", "Music");
  TPropertyStorage::WriteString("MusicRoots", "Path_1", music.path());
  writeFileBytes(settings.data.file("Library.db"),
                 ("Alive}|{Zefra}|{Gold}|{" + song + "}|{Dance}|{2004}|{1}|{0}|{180}|{-1\r\n").toUtf8());
  const QString queueFile = settings.data.file("queue.qvp");
  writeFileBytes(queueFile, (song + "\r\nZefra\r\nAlive\r\n03:00\r\nGold\r\n").toUtf8());

  TMainForm form;
  form.FormShow();
  EXPECT_TRUE(QFileInfo::exists(queueFile)) << "nothing is restored before the import has ended";
  // The end of the import runs the tick at once.
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return form.Library().State().Value() == ImportState::kApplicationReady; }, 5000));

  EXPECT_FALSE(QFileInfo::exists(queueFile));
  form.queue()->LockSongs();
  ASSERT_EQ(form.queue()->GetQueueCount(), 1);
  EXPECT_EQ(form.queue()->GetQueuedSong(0), form.libraryControl()->Tree().GetSong(song))
      << "the library's own song";
  form.queue()->UnlockSongs();

  form.CleanUp();
  EXPECT_EQ(readFileBytes(queueFile), (song + "\r\nZefra\r\nAlive\r\n03:00\r\nGold\r\n").toUtf8());
}

TEST_F(SavedQueueWindow, AnExitBeforeTheRestoreKeepsTheSavedQueue) {
  const QString queueFile = settings.data.file("queue.qvp");
  writeFileBytes(queueFile, "/music/a.mp3\r\n");
  {
    TMainForm form;
    form.CleanUp();
  }
  EXPECT_EQ(readFileBytes(queueFile), "/music/a.mp3\r\n");
}

}  // namespace
