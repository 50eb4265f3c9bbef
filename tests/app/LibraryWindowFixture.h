#pragma once
// A main window over a music root of silent MP3s that its library file lists: the first showing
// and the tick that ends the import, then ticks stepped by hand; a guest's pick through the
// library browser and the song list; the queue's paths.

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include "controls/TQuivLibraryControl.h"
#include "controls/TQuivSongControl.h"
#include "core/TPropertyStorage.h"
#include "library/ImportState.h"
#include "library/MainLibrary.h"
#include "mainwindow/TMainForm.h"
#include "playback/Player.h"
#include "playback/SongStart.h"
#include "playback/TMyQueue.h"
#include "tests/app/MainWindowFixture.h"
#include "tests/support/AudioFixtures.h"
#include "tests/support/TestEnvironment.h"

class LibraryWindowFixture : public MainWindowFixture {
 protected:
  static constexpr int kWaitMs = 10000;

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
    writeMusicRoots({{QStringLiteral("Music"), music.path()}});
    writeFileBytes(settings.data.file("Library.db"), library);
  }

  // One album: a ten-second 1 kHz tone, for what must hear a sound.
  void writeToneLibrary() {
    QDir().mkpath(music.filePath(QStringLiteral("Zefra")));
    const QString path = music.filePath(QStringLiteral("Zefra/Tone.wav"));
    writeFileBytes(path, fixtures::makeToneWav(10, 1000.0, 0.5));
    paths << path;
    writeMusicRoots({{QStringLiteral("Music"), music.path()}});
    writeFileBytes(settings.data.file("Library.db"),
                   ("Tone}|{Zefra}|{Gold}|{" + path + "}|{Dance}|{2004}|{1}|{0}|{10}|{-1\r\n").toUtf8());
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
    // The browser ends the start-up's update over the next turns of the event loop: the song list
    // shows the open row once they have run.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !form.libraryControl()->IsEndingInTurns() && !form.songControl()->IsPaintingNextTurn(); },
        kWaitMs));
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

  static QString currentPath(TMainForm& form) {
    const TSongPtr current = form.Player().Start().CurrentSong();
    return current ? current->GetFileName() : QString();
  }

  // Steps the one-second tick until the song at path is the current one.
  static void playAtTheTick(TMainForm& form, const QString& path) {
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
          form.secondTimerTimer();
          return currentPath(form) == path;
        },
        kWaitMs));
  }

  static QStringList queuedPaths(TMainForm& form) {
    QStringList result;
    form.Player().Queue().LockSongs();
    for (const TSongPtr& song : form.Player().Queue().GetAllSongs()) result << song->GetFileName();
    form.Player().Queue().UnlockSongs();
    return result;
  }

  QTemporaryDir music;
  QStringList paths;
};
