// Guest picks through the real window: chosen in the library browser and the song list as a tap
// chooses them, admitted by the queue, saved at exit, and restored and played at the next start.

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include "controls/TQuivLibraryControl.h"
#include "controls/TQuivSongControl.h"
#include "core/ProcessValues.h"
#include "core/TPropertyStorage.h"
#include "core/TQuivFactory.h"
#include "library/ImportState.h"
#include "mainwindow/MainLibrary.h"
#include "mainwindow/TMainForm.h"
#include "platform/log/Log.h"
#include "playback/Player.h"
#include "playback/SongStart.h"
#include "playback/TMyQueue.h"
#include "tests/app/MainWindowFixture.h"
#include "tests/support/AudioFixtures.h"
#include "tests/support/TestEnvironment.h"

namespace {

constexpr int kWaitMs = 10000;

class SongAdmissionWindow : public MainWindowFixture {
 protected:
  // A music root with one album of silent MP3s, and the library file that lists them.
  void writeLibrary(const QStringList& titles) {
    QDir().mkpath(music.filePath(QStringLiteral("Zefra")));
    QByteArray library;
    for (const QString& title : titles) {
      const QString path = music.filePath(QStringLiteral("Zefra/") + title + QStringLiteral(".mp3"));
      writeFileBytes(path, fixtures::makeMp3(5));
      paths << path;
      library += (title + QStringLiteral("}|{Zefra}|{Gold}|{") + path +
                  QStringLiteral("}|{Dance}|{2004}|{1}|{0}|{5}|{-1\r\n"))
                     .toUtf8();
    }
    TPropertyStorage::WriteString("MusicRoots", "Count", "2");
    TPropertyStorage::WriteString("MusicRoots", "Name_0", "All");
    TPropertyStorage::WriteString("MusicRoots", "Name_1", "Music");
    TPropertyStorage::WriteString("MusicRoots", "Path_1", music.path());
    writeFileBytes(settings.data.file("Library.db"), library);
  }

  // Shows the window and runs the tick that ends the import; later ticks are stepped by hand.
  static void startUp(TMainForm& form) {
    form.FormShow();
    // Held off at once, so the end of the import does not wake a tick of its own.
    form.DisableSecondTimer();
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.Library().ImportThread() == nullptr; }, kWaitMs));
    form.secondTimerTimer();
    // The tick enables its timer again as it ends.
    form.DisableSecondTimer();
    ASSERT_EQ(form.Library().State().Value(), ImportState::kApplicationReady);
  }

  // The guest opens the song's album in the library browser and chooses the song in the list.
  static void pickThroughTheLists(TMainForm& form, const QString& path) {
    const TSongPtr song = form.libraryControl()->Tree().GetSong(path);
    ASSERT_TRUE(song);
    form.libraryControl()->Tree().SelectSong(song);
    TQuivSongControl* list = form.songControl();
    list->MarkSong(song);
    ASSERT_EQ(list->GetSelectedSong(), song) << "the song list shows the album";
    list->SelectSong();
  }

  static QStringList queuedPaths(TMainForm& form) {
    QStringList result;
    form.queue()->LockSongs();
    for (const TSongPtr& song : form.queue()->GetAllSongs()) result << song->GetFileName();
    form.queue()->UnlockSongs();
    return result;
  }

  QTemporaryDir music;
  QStringList paths;
};

TEST_F(SongAdmissionWindow, TwoGuestPicksAreSavedAtExitRestoredInOrderAndTheFirstPlays) {
  writeLibrary({QStringLiteral("Alive"), QStringLiteral("Bright")});
  // Picked against the album's order, so the queue's order is the guest's.
  const QStringList picked{paths.at(1), paths.at(0)};
  const QString queueFile = settings.data.file("queue.qvp");
  {
    TMainForm form;
    startUp(form);
    for (const QString& path : picked) pickThroughTheLists(form, path);
    EXPECT_EQ(queuedPaths(form), picked);
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.queue()->Songs().size() == 2; }, kWaitMs))
        << "both picks are scanned and admitted";
    form.CleanUp();
  }
  const QByteArray saved = readFileBytes(queueFile);
  ASSERT_LT(saved.indexOf(picked.at(0).toUtf8()), saved.indexOf(picked.at(1).toUtf8())) << saved.constData();
  ASSERT_GE(saved.indexOf(picked.at(0).toUtf8()), 0) << saved.constData();

  DeleteFactory();
  ApplicationClosing = false;
  {
    TMainForm form;
    startUp(form);
    EXPECT_EQ(queuedPaths(form), picked) << "restored by the tick that ends the import, in order";
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
          form.secondTimerTimer();
          const TSongPtr current = form.Player().Start().CurrentSong();
          return current && current->GetFileName() == picked.at(0);
        },
        kWaitMs))
        << "the first restored pick plays";
    EXPECT_EQ(queuedPaths(form), QStringList{picked.at(1)});
    form.CleanUp();
  }
}

}  // namespace
