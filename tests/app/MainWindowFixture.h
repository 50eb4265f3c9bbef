#pragma once
// The set-up every test of the real main window shares: the process values of
// a fresh start, a temporary data folder and program folder, and the factory
// (with the window's objects) deleted afterwards.

#include <gtest/gtest.h>

#include <QDir>
#include <QStringList>
#include <QTemporaryDir>

#include "core/ProcessValues.h"
#include "core/TPropertyStorage.h"
#include "core/TQuivFactory.h"
#include "platform/log/Log.h"
#include "tests/app/PlayerFolders.h"
#include "tests/support/TestEnvironment.h"

class MainWindowFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ApplicationClosing = false;
    FirstRun = false;
    CommandLineArgs.clear();
    Log::memory().clear();
    APPDIR = folders.appDir();
  }
  void TearDown() override {
    restartCmd.clear();
    DeleteFactory();
    // A window closed by the test leaves the process closing: the tests after
    // it in the same program start from a running player again.
    ApplicationClosing = false;
    FirstRun = false;
  }

  // A library of one root under music listing empty files of the given names; their paths.
  QStringList writeOneRootLibrary(const QTemporaryDir& music, const QStringList& names) {
    QDir().mkpath(music.filePath("Zefra"));
    QByteArray library;
    QStringList songs;
    for (const QString& name : names) {
      const QString song = music.filePath(QStringLiteral("Zefra/") + name);
      writeFileBytes(song, "");
      songs << song;
      library += ("Alive}|{Zefra}|{Gold}|{" + song + "}|{Dance}|{2004}|{1}|{0}|{180}|{-1\r\n").toUtf8();
    }
    TPropertyStorage::WriteString("MusicRoots", "Count", "2");
    TPropertyStorage::WriteString("MusicRoots", "Name_0", "All");
    TPropertyStorage::WriteString("MusicRoots", "Name_1", "Music");
    TPropertyStorage::WriteString("MusicRoots", "Path_1", music.path());
    writeFileBytes(settings.data.file("Library.db"), library);
    return songs;
  }

  // First in, last out: the values go back once the window and its folders have gone.
  ScopedProcessValues processValues;
  ScopedSettings settings;
  PlayerFolders folders;
};
