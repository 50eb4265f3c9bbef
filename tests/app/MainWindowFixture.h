#pragma once
// The set-up every test of the real main window shares: the process values of
// a fresh start, a temporary data folder and program folder, and the factory
// (with the window's objects) deleted afterwards.

#include <gtest/gtest.h>

#include <QDir>
#include <QStringList>
#include <QTemporaryDir>
#include <utility>
#include <vector>

#include "core/ProcessValues.h"
#include "core/TPropertyStorage.h"
#include "core/TQuivFactory.h"
#include "platform/log/Log.h"
#include "tests/app/PlayerFolders.h"
#include "tests/app/TranslationEditorCanceller.h"
#include "tests/support/TestEnvironment.h"

class MainWindowFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ApplicationClosing = false;
    FirstRun = false;
    CommandLineArgs.clear();
    Log::memory().clear();
    APPDIR = folders.appDir();
    // A window that gets ready opens the remote control: on a free port, not the venue's.
    TPropertyStorage::WriteInteger(QStringLiteral("Remote Controller"), QStringLiteral("Port"), 0);
  }
  void TearDown() override {
    restartCmd.clear();
    DeleteFactory();
    // A window closed by the test leaves the process closing: the tests after
    // it in the same program start from a running player again.
    ApplicationClosing = false;
    FirstRun = false;
  }

  // The settings' music roots: "All", then each named root with its folder.
  static void writeMusicRoots(const std::vector<std::pair<QString, QString>>& roots) {
    TPropertyStorage::WriteString("MusicRoots", "Count", QString::number(roots.size() + 1));
    TPropertyStorage::WriteString("MusicRoots", "Name_0", "All");
    for (size_t i = 0; i < roots.size(); ++i) {
      const QString n = QString::number(i + 1);
      TPropertyStorage::WriteString("MusicRoots", QStringLiteral("Name_") + n, roots[i].first);
      TPropertyStorage::WriteString("MusicRoots", QStringLiteral("Path_") + n, roots[i].second);
    }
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
    writeMusicRoots({{QStringLiteral("Music"), music.path()}});
    writeFileBytes(settings.data.file("Library.db"), library);
    return songs;
  }

  // First in, last out: the values go back once the window and its folders have gone.
  ScopedProcessValues processValues;
  ScopedSettings settings;
  PlayerFolders folders;
  TranslationEditorCanceller translationEditorCanceller;
};
